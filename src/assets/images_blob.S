/* The ten pictures, linked from the raw files that tools/artgen writes.
   .incbin finds them on the assembler's include path (-Wa,-I<folder>). Each
   array is a plain global of bytes, aligned for fast texture uploads. */
#if defined(__ELF__)
        .section .rodata
#define DECLARE(name) .global name; .type name, @object; .balign 16; name:
#elif defined(_WIN32) || defined(__CYGWIN__)
        .section .rdata,"dr"
#define DECLARE(name) .global name; .balign 16; name:
#else
        .const
#define DECLARE(name) .globl _##name; .p2align 4; _##name:
#endif

DECLARE(textleftdata)
        .incbin "textleftdata.raw"
DECLARE(textrightdata)
        .incbin "textrightdata.raw"
DECLARE(textelectrondata)
        .incbin "textelectrondata.raw"
DECLARE(textelectronalphadata)
        .incbin "textelectronalphadata.raw"
DECLARE(texttext1data)
        .incbin "texttext1data.raw"
DECLARE(texttext2data)
        .incbin "texttext2data.raw"
DECLARE(texttext3data)
        .incbin "texttext3data.raw"
DECLARE(textgarbagedata)
        .incbin "textgarbagedata.raw"
DECLARE(textfloordata)
        .incbin "textfloordata.raw"
DECLARE(textsmileydata)
        .incbin "textsmileydata.raw"
/* The end of the last picture, so that the tests can measure every array
   from the linked data itself. */
DECLARE(vorluneimagesend)

#if defined(__ELF__)
        .section .note.GNU-stack,"",@progbits
#endif
