/*
 * Switches the language tr() looks texts up in, by exact, case-sensitive code match.
 */
#include "text/text.h"

#include <cstring>

Language text_language = SOURCE_LANGUAGE;

bool set_text_language(const char* code) {
    for (int i = 0; i < LANGUAGE_COUNT; ++i) {
        if (std::strcmp(code, language_codes[i]) == 0) {
            // A code's position in language_codes is its Language value.
            text_language = static_cast<Language>(i);
            return true;
        }
    }
    return false;
}
