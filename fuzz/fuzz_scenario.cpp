// The initial-values file as both programs read it: the raw tables with their check (the
// editor's way) and the game's reading with its corrections.
#include "fuzz/fuzz_state_queries.h"
#include "fuzz/fuzz_target.h"
#include "tables/scenario_file.h"

namespace {
Country raw_countries[COUNTRY_COUNT];
Busho raw_bushos[BUSHO_SLOTS];
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (tables_from_bytes(data, size, raw_countries, raw_bushos)) {
        char msg[160];
        check_tables(raw_countries, raw_bushos, msg, sizeof msg);
    }
    load_builtin_countries();
    if (scenario_from_bytes(data, size)) exercise_loaded_state();
    return 0;
}
