// The programs' texts: every one the player sees, by identifier, in the language chosen at
// start (--lang, REDIZ_LANG; Japanese by default). The identifiers and the texts are made at
// build time from the catalogue in data/text/ (its list of languages, rediz.pot, one CODE.po a
// further language), so a lookup is an array index. Texts are Shift-JIS bytes, like
// everything on the screen.
#pragma once
#include "text_ids.h"

extern const char* const language_codes[LANGUAGE_COUNT];
extern const char* const text_tables[LANGUAGE_COUNT][TEXT_COUNT];
extern Language text_language;
// The texts of each language shown in Japanese because the catalogue has no translation of
// them yet: 0 but in a developer's build (a release build refuses such a catalogue).
extern const int untranslated_texts[LANGUAGE_COUNT];

inline const char* tr(TextId id) { return text_tables[text_language][id]; }

// Chooses the language by its code (data/text/languages: "ja", "en", ...); false, and no change,
// for an unknown code.
bool set_text_language(const char* code);
