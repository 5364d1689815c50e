/*
 * Makes and checks bcrypt hashes with libxcrypt; a check hashes the candidate again with the
 * stored hash as its setting, since that string carries the method, cost and salt.
 */
#include "server/seat_password.h"

#include <crypt.h>

#include <memory>

std::string hash_password(const std::string& secret, int cost) {
    char salt[CRYPT_GENSALT_OUTPUT_SIZE];
    // No random bytes given: libxcrypt draws the salt from the system's source itself.
    if (!crypt_gensalt_rn("$2b$", static_cast<unsigned long>(cost), nullptr, 0, salt, sizeof salt)) return "";
    auto data = std::make_unique<crypt_data>();
    const char* hash = crypt_rn(secret.c_str(), salt, data.get(), sizeof *data);
    // Failure can come back as a string starting with '*' instead of null.
    if (!hash || hash[0] != '$') return "";
    return hash;
}

bool password_matches(const std::string& secret, const std::string& hash) {
    if (hash.empty()) return false;
    auto data = std::make_unique<crypt_data>();
    const char* again = crypt_rn(secret.c_str(), hash.c_str(), data.get(), sizeof *data);
    return again && hash == again;
}
