/*
 * libOrvantix: the image-format library.
 *
 * Reads pictures of every supported type into the working layout (RGB, 3 bytes per pixel,
 * rows top to bottom, no padding), writes the working layout in fourteen file types, and
 * resizes, crops and quarter-turns such buffers. Carries a picture's metadata (EXIF, XMP,
 * IPTC and its ICC colour profile) from the file it was read from into the files written.
 *
 * Conventions shared by every entry point:
 * - Calls that can fail return NULL, a negative number or IFL_ERROR as stated below, and set
 *   the calling thread's last error; IFL_GetLastError tells the code and a readable message.
 *   A successful call clears the last error. No C++ exception ever leaves an entry point.
 * - Buffers the library returns (IFL_ReadImage, IFL_RGBToDIB) come from malloc(); the caller
 *   owns them and releases them with free() (or IFL_FreeBuffer).
 * - Row bytes are passed explicitly; the library never assumes padding.
 * - No entry point keeps a pointer to a caller's buffer after it returns.
 * - Thread safety: distinct handles may be used from distinct threads; one handle from one
 *   thread at a time.
 */
#ifndef ORVANTIX_IFL_H
#define ORVANTIX_IFL_H

#include <stddef.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

#if defined(__GNUC__)
#define IFL_API __attribute__((visibility("default")))
#else
#define IFL_API
#endif

/* File type codes, as reported by IFL_GuessFileType and as chosen by the writers' callers. */
enum IflFileType {
    IFL_TYPE_UNKNOWN = 0,
    IFL_TYPE_BMP = 1,
    IFL_TYPE_GIF = 2,
    IFL_TYPE_JPEG = 3,
    IFL_TYPE_PNG = 4,
    IFL_TYPE_PCX = 5,
    IFL_TYPE_TIFF = 6,
    IFL_TYPE_WMF = 7,
    IFL_TYPE_EMF = 8,
    IFL_TYPE_PSD = 10,
    IFL_TYPE_WBMP = 13,
    IFL_TYPE_TGA = 14,
    IFL_TYPE_PCD = 16, /* read only: there is no PCD writer */
    IFL_TYPE_PBM = 20,
    IFL_TYPE_PGM = 21,
    IFL_TYPE_PPM = 22
};

/* Error codes of IFL_GetLastError. */
enum IflError {
    IFL_OK = 0,
    IFL_ERROR_OPEN = 1,        /* the file cannot be opened or created */
    IFL_ERROR_READ = 2,        /* an I/O error while reading */
    IFL_ERROR_WRITE = 3,       /* an I/O error while writing (disk full, ...) */
    IFL_ERROR_FORMAT = 4,      /* not a picture of a supported type */
    IFL_ERROR_CORRUPT = 5,     /* a supported type, but broken or truncated */
    IFL_ERROR_UNSUPPORTED = 6, /* a supported type using a feature we cannot read */
    IFL_ERROR_TOO_LARGE = 7,   /* dimensions zero, negative or above the pixel limit */
    IFL_ERROR_MEMORY = 8,      /* allocation failed */
    IFL_ERROR_ARGUMENT = 9,    /* a bad argument (null pointer, bad size, bad code) */
    IFL_ERROR_INTERNAL = 10    /* an unexpected failure inside the library (the message says what) */
};

#define IFL_ERROR (-1)

typedef struct IflSource IflSource;
typedef struct IflDest IflDest;
typedef struct IflMetadata IflMetadata;

/* Zero-based rectangle; right and bottom are exclusive. */
typedef struct IflRect {
    int32_t left;
    int32_t top;
    int32_t right;
    int32_t bottom;
} IflRect;

/* ---- errors and limits -------------------------------------------------------------------- */

/* The code of the last failed call on this thread (IFL_OK after a success). When message is
 * not NULL, copies the readable reason, NUL-terminated and cut to capacity bytes. */
IFL_API int IFL_GetLastError(char *message, int capacity);

/* The largest picture, in pixels, that readers and the calls taking pictures accept; a larger
 * one fails with IFL_ERROR_TOO_LARGE before anything is allocated for it. The default is the
 * environment variable ORVANTIX_PIXEL_LIMIT (a positive number of pixels) when set, else a
 * quarter of the machine's memory (or of its control group's limit) in RGB pixels of 3
 * bytes; it is worked out once, at the first use. No limit goes above width x height x 3
 * fitting a signed 32-bit count (715,827,882 pixels). Values <= 0 restore the default. */
IFL_API void IFL_SetMaxPixels(int64_t maxPixels);
IFL_API int64_t IFL_GetMaxPixels(void);

/* ---- reading ------------------------------------------------------------------------------ */

/* Opens a file for reading. path is NUL-terminated; pathFieldLength is the capacity of the
 * caller's field and bounds the scan for the NUL (trailing blanks are part of the name). */
IFL_API IflSource *IFL_OpenFileSource(const char *path, int pathFieldLength);

/* The type of the source, found from its content, never from its name; IFL_TYPE_UNKNOWN (with
 * IFL_ERROR_FORMAT) when no reader recognises it. */
IFL_API int IFL_GuessFileType(IflSource *source);

/* Positions the source (whence as fseek). Returns 0 or IFL_ERROR. */
IFL_API int IFL_Seek(IflSource *source, long offset, int whence);

/* Reads the first picture of the source into a new RGB buffer, rows top to bottom, upright
 * (EXIF orientation applied), alpha composited on white. Returns NULL on failure; width and
 * height are then 0. reserved1 and reserved2 must be 0. */
IFL_API uint8_t *IFL_ReadImage(IflSource *source, int32_t *width, int32_t *height, int reserved1,
                               int reserved2);

IFL_API void IFL_CloseSource(IflSource *source);

/* ---- writing ------------------------------------------------------------------------------ */

/* Options of IFL_OpenFileDest. */
enum IflDestOption {
    /* The writer's output is built in memory and written to the file at IFL_CloseDest, so
     * that IFL_WriteMetadata adds to it without writing the file twice. */
    IFL_DEST_IN_MEMORY = 2
};

/* Creates (or truncates) a file for writing. options may be NULL or point to 0 or to
 * IFL_DEST_IN_MEMORY. */
IFL_API IflDest *IFL_OpenFileDest(const char *path, int pathFieldLength, int *options);

/* Flushes and closes the file. Returns 0, or IFL_ERROR when any write to it failed. */
IFL_API int IFL_CloseDest(IflDest *dest);

/*
 * Writers. Each returns 0 or IFL_ERROR. Unless stated otherwise pixels are RGB, rows top to
 * bottom, rowBytes apart. workBuffer, where taken, is never used: pass NULL.
 */
/* bitsPerPixel 24 only; palette, paletteColours, reserved must be 0. */
IFL_API int IFL_WriteBMP(IflDest *dest, const uint8_t *pixels, int32_t width, int32_t height,
                         int bitsPerPixel, int rowBytes, const uint8_t *palette,
                         int paletteColours, int reserved1, int reserved2);
/* bitsPerPixel 24; quality 1..100 (values outside are clamped). */
IFL_API int IFL_WriteJPG(IflDest *dest, const uint8_t *pixels, int32_t width, int32_t height,
                         int bitsPerPixel, int rowBytes, int quality, int reserved1,
                         int reserved2);
/* indices: one byte per pixel; palette: paletteColours (= 1 << bitsPerPixel) RGB triples.
 * interlaced 0/1; transparentIndex -1 for none. */
IFL_API int IFL_WriteGIF(IflDest *dest, const uint8_t *indices, int32_t width, int32_t height,
                         int rowBytes, int interlaced, int transparentIndex, int bitsPerPixel,
                         const uint8_t *palette, int reserved);
/* The rows arrive bottom to top, as a device-independent bitmap holds them: the row at pixels
 * is the bottom row of the picture, the row rowBytes further on the one above it. rowBytes may
 * be negative (at least width x 3 either way): a caller whose rows run top to bottom passes
 * its last row and minus its row length, and needs no flipped copy. bitDepth 8; colourType 2
 * (RGB). */
IFL_API int IFL_WritePNG(IflDest *dest, const uint8_t *pixels, int32_t width, int32_t height,
                         int rowBytes, int bitDepth, const uint8_t *palette, int paletteColours,
                         int colourType, int interlaced, int reserved1, int reserved2);
/* bitsPerPixel 24 writes PPM, 8 writes PGM (one grey byte per pixel), 1 writes PBM from one
 * byte per pixel (0 black, anything else white). maxValue 255. Binary (raw) variants. */
IFL_API int IFL_WritePNM(IflDest *dest, const uint8_t *pixels, int32_t width, int32_t height,
                         int bitsPerPixel, int rowBytes, int maxValue, int reserved);
IFL_API int IFL_WritePCX(IflDest *dest, const uint8_t *pixels, int32_t width, int32_t height,
                         int bitsPerPixel, int rowBytes, uint8_t *workBuffer, int reserved1,
                         int reserved2);
IFL_API int IFL_WritePSD(IflDest *dest, const uint8_t *pixels, int32_t width, int32_t height,
                         int bitsPerPixel, int rowBytes, uint8_t *workBuffer, int reserved);
IFL_API int IFL_WriteTGA(IflDest *dest, const uint8_t *pixels, int32_t width, int32_t height,
                         int bitsPerPixel, int rowBytes, uint8_t *workBuffer, int reserved1,
                         int reserved2);
/* compression 1: none. */
IFL_API int IFL_WriteTIFF(IflDest *dest, const uint8_t *pixels, int32_t width, int32_t height,
                          int bitsPerPixel, int rowBytes, uint8_t *workBuffer, int compression,
                          int reserved1, int reserved2);
/* grey: one byte per pixel; values above 127 become white. */
IFL_API int IFL_WriteWBMP(IflDest *dest, const uint8_t *grey, int32_t width, int32_t height,
                          int rowBytes, int reserved);
/* enhanced 1 writes an EMF, 0 a placeable WMF; either holds the picture as one bitmap record. */
IFL_API int IFL_WriteRGBToMetafile(IflDest *dest, const uint8_t *pixels, int32_t width,
                                   int32_t height, int rowBytes, int enhanced, int reserved);

/* ---- conversions -------------------------------------------------------------------------- */

/* Reduces RGB to at most maxColours palette entries plus one index byte per pixel. palette
 * receives 256 RGB triples (unused entries black). Returns the number of colours used or
 * IFL_ERROR. dither 0/1 (error diffusion); quality 1..100 trades speed for accuracy. */
IFL_API int IFL_QuantizeRGBTo8Bit(const uint8_t *pixels, int32_t width, int32_t height,
                                  int rowBytes, uint8_t *indices, int indexRowBytes,
                                  int maxColours, uint8_t *palette, int dither, int quality,
                                  int reserved);
/* One grey byte per pixel from pixels of bytesPerPixel (3: RGB). Rec. 601 luma, rounded. */
IFL_API int IFL_ImageToGrayScale8Bit(const uint8_t *pixels, int32_t width, int32_t height,
                                     int bytesPerPixel, int rowBytes, uint8_t *grey,
                                     int greyRowBytes, int reserved);
/* One byte per pixel out: 255 where grey > threshold, else 0. dither must be 0. */
IFL_API int IFL_GrayscaleTo1Bit(const uint8_t *grey, int32_t width, int32_t height,
                                int greyRowBytes, uint8_t *bits, int bitsRowBytes, int dither,
                                int threshold, int reserved);
/* Swaps row i with row height-1-i in place. */
IFL_API int IFL_VerticalFlipImage(uint8_t *pixels, int rowBytes, int32_t height);

/* A packed device-independent bitmap (40-byte BITMAPINFOHEADER, then BGR rows bottom to top,
 * each padded to 4 bytes). *size receives its length when size is not NULL. Caller frees. */
IFL_API uint8_t *IFL_RGBToDIB(const uint8_t *pixels, int32_t width, int32_t height, int rowBytes,
                              size_t *size, int reserved);

/* ---- geometry ----------------------------------------------------------------------------- */

enum IflResizeMethod {
    IFL_RESIZE_BETTER = 17, /* a proper filter, right for reduction and enlargement */
    IFL_RESIZE_FAST = 18
};

/* Scales source into destination (both bytesPerPixel 3). Returns 0 or IFL_ERROR. */
IFL_API int IFL_ResizeImage(const uint8_t *source, int32_t width, int32_t height, int rowBytes,
                            uint8_t *destination, int32_t newWidth, int32_t newHeight,
                            int newRowBytes, int bytesPerPixel, int method, int reserved);

/* Copies rect of source into destination. Returns 0 or IFL_ERROR. */
IFL_API int IFL_CropImage(const uint8_t *source, int32_t width, int32_t height, int rowBytes,
                          uint8_t *destination, int newRowBytes, const IflRect *rect,
                          int bytesPerPixel);

enum IflTurn { IFL_TURN_CLOCKWISE = 0, IFL_TURN_COUNTERCLOCKWISE = 2 };

/* Turns a packed buffer (rows width x bytesPerPixel bytes) by a quarter in place; afterwards
 * it holds height columns and width rows. flags must be 9. Returns 0 or IFL_ERROR. */
IFL_API int IFL_QuickRotateImageInPlace(uint8_t *pixels, int32_t width, int32_t height, int turn,
                                        int bytesPerPixel, int flags);

/* ---- metadata ---------------------------------------------------------------------------- */

/* The parts of a picture file's metadata, as bits of a mask. */
enum IflMetadataPart {
    IFL_METADATA_EXIF = 1,
    IFL_METADATA_XMP = 2,
    IFL_METADATA_IPTC = 4,
    IFL_METADATA_PROFILE = 8 /* an ICC profile of the RGB colours */
};

/* Readable texts of IFL_GetMetadataText. */
enum IflMetadataField {
    IFL_FIELD_CAMERA = 1,              /* make and model */
    IFL_FIELD_DATE_TAKEN = 2,          /* as stored, "2024:05:17 09:30:00" */
    IFL_FIELD_ORIENTATION = 3,         /* the EXIF orientation as stored, "1" to "8" */
    IFL_FIELD_PROFILE_DESCRIPTION = 4, /* the ICC profile's own description */
    IFL_FIELD_DROPPED = 5              /* the parts left out and why, one per line */
};

/* Reads the EXIF, XMP and IPTC metadata and the ICC colour profile of the source's file (the
 * whole file, whatever its position). Damaged metadata never fails the call: a part that
 * cannot be read, or a profile LittleCMS rejects or that describes other colours than RGB, is
 * left out and named by IFL_FIELD_DROPPED; a file without metadata gives an empty set.
 * Returns NULL only for a bad argument or a lack of memory. Release with IFL_FreeMetadata. */
IFL_API IflMetadata *IFL_ReadMetadata(IflSource *source);

/* The IflMetadataPart mask of what metadata holds (0 for none), or IFL_ERROR. */
IFL_API int IFL_GetMetadataParts(const IflMetadata *metadata);

/* The ICC profile's bytes, valid until metadata is released, and their count in *size; NULL
 * (and *size 0) when there is none. Never fails. */
IFL_API const uint8_t *IFL_GetColourProfile(const IflMetadata *metadata, size_t *size);

/* Copies the text of field (IflMetadataField) into text, NUL-terminated and cut to capacity
 * bytes, when text is not NULL. Returns the whole text's length (0 when the file does not say)
 * or IFL_ERROR for a bad argument. */
IFL_API int IFL_GetMetadataText(const IflMetadata *metadata, int field, char *text,
                                int capacity);

/* Puts metadata into the picture a writer has just written to dest (opened with
 * IFL_DEST_IN_MEMORY; call it before IFL_CloseDest), whose picture is width x height, as a new
 * picture of it: the EXIF orientation becomes 1 (the pixels are upright), the pixel dimensions
 * (EXIF and XMP) become width and height, and embedded thumbnails are left out. The file is
 * taken to be of the type that writer wrote, whatever its bytes look like. JPEG, PNG and TIFF
 * hold every part, PSD all but the profile; a part the type cannot hold, or that cannot be
 * written, is left out and the rest kept (every part, when no writer has written to dest).
 * Returns 0 when every part was written; else the mask of the parts left out (the file will be
 * complete and valid) with the reasons, one per line, as the last error's message (code
 * IFL_ERROR_UNSUPPORTED); or IFL_ERROR, which spoils dest as a failed writer does. */
IFL_API int IFL_WriteMetadata(IflDest *dest, const IflMetadata *metadata, int32_t width,
                              int32_t height);

IFL_API void IFL_FreeMetadata(IflMetadata *metadata);

/* ---- lifetime ----------------------------------------------------------------------------- */

IFL_API void IFL_FreeBuffer(void *buffer);
/* Releases what the codecs keep (ImageMagick's state). Call once, before unloading. */
IFL_API void IFL_Exit(void);

#ifdef __cplusplus
}
#endif

#endif
