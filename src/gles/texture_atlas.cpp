#include "gles/texture_atlas.h"

#include <GLES3/gl3.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <numeric>
#include <vector>

namespace gles {
namespace {
struct Held {
    int width = 0, height = 0;
    std::vector<unsigned char> rgba;
};
std::map<unsigned, Held> held;  // by texture name, in the order of names
GLuint atlas = 0;
bool settled = false;             // the atlas has been made (or found unneeded)
std::map<unsigned, int> slots;    // texture name -> slot
std::vector<int> rects;           // x, y, width, height in texels a slot; a slot whose texture left keeps its rectangle unused
std::vector<float> places;        // the same as fractions of the atlas's size

// The skyline: for each column of the atlas the height filled so far.
// A picture goes where its bottom is lowest (then leftmost).
bool Place(std::vector<int>& skyline, int width, int height, int limit, AtlasRect* at) {
    const int columns = int(skyline.size());
    int bestx = -1, besty = 0;
    for (int x = 0; x + width <= columns; ++x) {
        if (x > 0 && skyline[x] == skyline[x - 1]) continue;  // only where a step begins
        const int y = *std::max_element(skyline.begin() + x, skyline.begin() + x + width);
        if (y + height <= limit && (bestx < 0 || y < besty)) bestx = x, besty = y;
    }
    if (bestx < 0) return false;
    std::fill(skyline.begin() + bestx, skyline.begin() + bestx + width, besty + height);
    *at = {bestx, besty, width, height};
    return true;
}

void UploadToOwnObject(unsigned name, const Held& h, unsigned unit0) {
    glBindTexture(GL_TEXTURE_2D, name);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, h.width, h.height, 0, GL_RGBA, GL_UNSIGNED_BYTE, h.rgba.data());
    glBindTexture(GL_TEXTURE_2D, unit0);
}

// Writes a picture into its slot, in its frame of repeated edge texels.
void WriteRegion(int slot, const void* rgba) {
    const int* r = &rects[size_t(slot) * 4];
    const int width = r[2], height = r[3], framed = width + 2;
    std::vector<unsigned char> copy(size_t(framed) * size_t(height + 2) * 4);
    const auto* from = static_cast<const unsigned char*>(rgba);
    for (int row = -1; row <= height; ++row) {
        const unsigned char* source = from + size_t(std::min(std::max(row, 0), height - 1)) * size_t(width) * 4;
        unsigned char* line = &copy[size_t(row + 1) * size_t(framed) * 4];
        std::memcpy(line + 4, source, size_t(width) * 4);
        std::memcpy(line, source, 4);
        std::memcpy(line + size_t(width + 1) * 4, source + size_t(width - 1) * 4, 4);
    }
    glActiveTexture(GL_TEXTURE2);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);  // RGBA rows are always whole words
    glTexSubImage2D(GL_TEXTURE_2D, 0, r[0] - 1, r[1] - 1, framed, height + 2, GL_RGBA, GL_UNSIGNED_BYTE, copy.data());
    glActiveTexture(GL_TEXTURE0);
}
}  // namespace

std::vector<AtlasRect> PackAtlas(const std::vector<AtlasRect>& sizes, int limit, int* width, int* height) {
    std::vector<size_t> order(sizes.size());
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) {
        return sizes[a].height != sizes[b].height ? sizes[a].height > sizes[b].height : sizes[a].width > sizes[b].width;
    });
    std::vector<AtlasRect> best;
    long long bestarea = -1;
    int bestplaced = -1;
    *width = *height = 0;
    // Each power-of-two width the widest picture allows; the one that
    // places the most pictures, then in the least area, wins.
    int widest = 1;
    for (const AtlasRect& s : sizes) widest = std::max(widest, s.width);
    int first = 1;
    while (first < widest && first * 2 <= limit) first *= 2;
    for (int w = first; w <= limit; w *= 2) {
        std::vector<int> skyline(size_t(w), 0);
        std::vector<AtlasRect> placed(sizes.size());
        int count = 0, h = 0;
        for (size_t k : order) {
            if (sizes[k].width <= 0 || sizes[k].height <= 0 || sizes[k].width > w) continue;
            if (!Place(skyline, sizes[k].width, sizes[k].height, limit, &placed[k])) continue;
            ++count;
            h = std::max(h, placed[k].y + placed[k].height);
        }
        const long long area = (long long)w * h;
        if (count > bestplaced || (count == bestplaced && area < bestarea)) {
            best = placed, bestarea = area, bestplaced = count;
            *width = w, *height = h;
        }
    }
    return best;
}

void HoldTexture(unsigned name, int width, int height, const void* rgba) {
    Held& h = held[name];
    h.width = width, h.height = height;
    const auto* bytes = static_cast<const unsigned char*>(rgba);
    h.rgba.assign(bytes, bytes + size_t(width) * size_t(height) * 4);
}

bool TexturesHeld() { return !held.empty(); }

void SettleTextures(bool (*joins)(unsigned name), unsigned unit0) {
    std::vector<unsigned> names;
    std::vector<AtlasRect> sizes;
    for (const auto& [name, h] : held) {
        if (settled || !joins(name) || names.size() == size_t(kAtlasSlots)) continue;
        names.push_back(name);
        sizes.push_back({0, 0, h.width + 2, h.height + 2});  // with its frame
    }
    int width = 0, height = 0;
    std::vector<AtlasRect> packed;
    if (!names.empty()) {
        GLint limit = 2048;
        glGetIntegerv(GL_MAX_TEXTURE_SIZE, &limit);
        packed = PackAtlas(sizes, limit, &width, &height);
    }
    if (width > 0 && height > 0) {
        glGenTextures(1, &atlas);
        glActiveTexture(GL_TEXTURE2);
        glBindTexture(GL_TEXTURE_2D, atlas);
        // Cleared texels rather than none: WebGL would otherwise clear the
        // atlas itself before the first picture is written into it, and
        // Firefox warns of that on every load.
        const std::vector<unsigned char> cleared(size_t(width) * size_t(height) * 4, 0);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, cleared.data());
        // texelFetch ignores filters, but a texture without mipmaps is
        // complete only with a filter that needs none.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        glActiveTexture(GL_TEXTURE0);
        for (size_t k = 0; k < names.size(); ++k) {
            if (packed[k].width == 0) continue;
            const int slot = int(rects.size() / 4);
            const AtlasRect inside{packed[k].x + 1, packed[k].y + 1, packed[k].width - 2, packed[k].height - 2};
            rects.insert(rects.end(), {inside.x, inside.y, inside.width, inside.height});
            places.insert(places.end(), {float(inside.x) / float(width), float(inside.y) / float(height),
                                          float(inside.width) / float(width), float(inside.height) / float(height)});
            slots[names[k]] = slot;
            WriteRegion(slot, held[names[k]].rgba.data());
        }
    }
    settled = true;
    for (const auto& [name, h] : held)
        if (slots.count(name) == 0) UploadToOwnObject(name, h, unit0);
    held.clear();
}

int AtlasSlot(unsigned name) {
    const auto found = slots.find(name);
    return found == slots.end() ? -1 : found->second;
}

const std::vector<float>& AtlasPlaces() { return places; }

bool ReplaceInAtlas(unsigned name, int width, int height, const void* rgba) {
    const int slot = AtlasSlot(name);
    if (slot < 0) return false;
    if (rects[size_t(slot) * 4 + 2] == width && rects[size_t(slot) * 4 + 3] == height) {
        WriteRegion(slot, rgba);
        return true;
    }
    slots.erase(name);
    return false;
}

void LeaveAtlas(unsigned name, unsigned unit0) {
    const int slot = AtlasSlot(name);
    if (slot < 0) return;
    const int* r = &rects[size_t(slot) * 4];
    // The texels are copied on the GPU: the atlas is read as a framebuffer.
    GLint readframebuffer = 0;
    glGetIntegerv(GL_READ_FRAMEBUFFER_BINDING, &readframebuffer);
    GLuint framebuffer = 0;
    glGenFramebuffers(1, &framebuffer);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer);
    glFramebufferTexture2D(GL_READ_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, atlas, 0);
    glBindTexture(GL_TEXTURE_2D, name);
    glCopyTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, r[0], r[1], r[2], r[3], 0);
    glBindTexture(GL_TEXTURE_2D, unit0);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, GLuint(readframebuffer));
    glDeleteFramebuffers(1, &framebuffer);
    slots.erase(name);
}

void ForgetAtlas() {
    atlas = 0;
    StopAtlas();
}

void StopAtlas() {
    if (atlas != 0) glDeleteTextures(1, &atlas);
    atlas = 0;
    settled = false;
    held.clear();
    slots.clear();
    rects.clear();
    places.clear();
}

}  // namespace gles
