#include "host/view_texts.h"

const char LOG_HEADING[] = "―― メッセージ ――  F1:履歴";
const char LOG_HEADING_WINDOW[] = "―― メッセージ ――  F1:履歴  F3:隠す";
const char LAND_HEADING[] = "―― 勢力図 ――";
const char LAND_HINT[] = "F2/ESC:閉じる";
const char LAND_SCROLL_HINT[] = "↑↓ PgUp PgDn:送り  F2/ESC:閉じる";
const char LAND_EMPTY[] = "(まだ国がありません)";
const char LAND_PLAYER_MARK[] = "*";
