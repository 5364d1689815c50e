// The programs' texts: every one the player sees, by identifier, in the language chosen at
// start (--lang, REDIZ_LANG; Japanese by default). The identifiers and the texts are made at
// build time from the catalogue in data/text/ (rediz.pot, one LANG.po a language), so a
// lookup is an array index. Texts are Shift-JIS bytes, like everything on the screen.
#pragma once
#include "text_ids.h"

extern const char* const language_codes[LANGUAGE_COUNT];
extern const char* const text_tables[LANGUAGE_COUNT][TEXT_COUNT];
extern Language text_language;

inline const char* tr(TextId id) { return text_tables[text_language][id]; }

// Chooses the language by its code ("ja", "en"); false, and no change, for an unknown code.
bool set_text_language(const char* code);
