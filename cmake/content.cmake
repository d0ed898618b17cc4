# Libraries from Debian that the program and the tools use.
pkg_check_modules(XMP REQUIRED IMPORTED_TARGET libxmp)

# The font of the emulated adapter, read from console-data's PSF at build
# time and compiled in, so the program needs no font file at run time.
set(GLIMMOX_PSF_FONT /usr/share/consolefonts/default8x16.psf.gz CACHE FILEPATH "PSF font built into the program")
