/* hide_cube_map: a preload library for the tests that takes every name
   containing "GL_EXT_texture_cube_map" out of the extension string that
   glGetString returns, as a GL without cube maps would answer. Mesa always
   offers the extension in compatibility contexts, and its own override
   cannot remove it.
     LD_PRELOAD=libhide_cube_map.so vorlune --root */
#define _GNU_SOURCE
#include <GL/gl.h>
#include <dlfcn.h>
#include <string.h>

const GLubyte* glGetString(GLenum name) {
    static const GLubyte* (*real)(GLenum) = NULL;
    static char filtered[1 << 16];
    if (real == NULL) *(void**)&real = dlsym(RTLD_NEXT, "glGetString");
    const GLubyte* answer = real(name);
    if (name != GL_EXTENSIONS || answer == NULL) return answer;
    const char* text = (const char*)answer;
    size_t used = 0;
    while (*text != '\0') {
        const size_t length = strcspn(text, " ");
        char word[256];
        if (length > 0 && length < sizeof word) {
            memcpy(word, text, length);
            word[length] = '\0';
            if (strstr(word, "GL_EXT_texture_cube_map") == NULL && used + length + 2 < sizeof filtered) {
                memcpy(filtered + used, word, length);
                used += length;
                filtered[used++] = ' ';
            }
        }
        text += length;
        while (*text == ' ') ++text;
    }
    filtered[used] = '\0';
    return (const GLubyte*)filtered;
}
