// The generated bitmap pack, included byte for byte in a section of its own
// so it can also be found in the built library file.
#ifndef K77S_ART_PACK_PATH
#error "K77S_ART_PACK_PATH must name the generated bitmap pack"
#endif

__asm__(".pushsection .k77s_art,\"a\",@progbits\n"
        ".balign 16\n"
        ".globl k77sArtPack\n"
        ".hidden k77sArtPack\n"
        "k77sArtPack:\n"
        ".incbin \"" K77S_ART_PACK_PATH "\"\n"
        ".globl k77sArtPackEnd\n"
        ".hidden k77sArtPackEnd\n"
        "k77sArtPackEnd:\n"
        ".popsection\n");
