/* readpage as a library, for C and the languages that call C: opaque
 * handles made and freed by the calls below. A call that fails returns NULL
 * (or -1) and leaves a one-line message for the calling thread in
 * readpage_last_error(). Strings are UTF-8; a string a handle gives stays
 * valid until the handle is freed. */
#ifndef READPAGE_READPAGE_C_H
#define READPAGE_READPAGE_C_H

#include <stddef.h>

#if defined(__GNUC__)
#define READPAGE_C_API __attribute__((visibility("default")))
#else
#define READPAGE_C_API
#endif

#ifdef __cplusplus
extern "C" {
#endif

typedef struct readpage_settings readpage_settings;
typedef struct readpage_reader readpage_reader;
typedef struct readpage_pages readpage_pages;

/* The last failure's message on this thread ("" when none). */
READPAGE_C_API const char* readpage_last_error(void);

READPAGE_C_API readpage_settings* readpage_settings_new(void);
/* A setting by name, as readpage::set_setting; 0, or -1 when the name or
 * the value is not known. */
READPAGE_C_API int readpage_settings_set(readpage_settings* s, const char* name, const char* value);
READPAGE_C_API void readpage_settings_free(readpage_settings* s);

/* Loads the templates and the word list; settings may be NULL. */
READPAGE_C_API readpage_reader* readpage_reader_new(const readpage_settings* s);
READPAGE_C_API void readpage_reader_free(readpage_reader* r);

/* Every page of a file, or of an encoded image or PDF in memory. */
READPAGE_C_API readpage_pages* readpage_read_file(readpage_reader* r, const char* path);
READPAGE_C_API readpage_pages* readpage_read_encoded(readpage_reader* r, const void* data,
                                                     size_t size);
/* One page of pixels: channels 1 (grey), 3 (RGB) or 4 (RGBA), 8 bits each. */
READPAGE_C_API readpage_pages* readpage_read_pixels(readpage_reader* r, const void* pixels,
                                                    int width, int height, size_t stride,
                                                    int channels);
READPAGE_C_API void readpage_pages_free(readpage_pages* p);

READPAGE_C_API int readpage_page_count(const readpage_pages* p);
READPAGE_C_API const char* readpage_text(readpage_pages* p);
READPAGE_C_API const char* readpage_hocr(readpage_pages* p);
READPAGE_C_API const char* readpage_alto(readpage_pages* p);
READPAGE_C_API const char* readpage_word_tsv(readpage_pages* p);
/* A searchable PDF of the pages, read with the setting keep_image: its
 * bytes, *size of them, kept with the pages; NULL (and *size 0) on failure. */
READPAGE_C_API const void* readpage_searchable_pdf(readpage_pages* p, size_t* size);

/* The characters of every page in reading order, one by one. */
typedef struct readpage_char_info {
    int page, block, line, word; /* from 0 */
    int left, top, width, height;
    float confidence;       /* 0 to 1 */
    const char* text;       /* the character */
    const char* candidates; /* the next candidates, best first, one after the other */
} readpage_char_info;
READPAGE_C_API size_t readpage_char_count(const readpage_pages* p);
/* 0, or -1 when i is not below the count. */
READPAGE_C_API int readpage_char_at(const readpage_pages* p, size_t i, readpage_char_info* out);

READPAGE_C_API const char* readpage_version(void);

#ifdef __cplusplus
}
#endif

#endif
