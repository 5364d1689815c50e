// The seats' passwords as the NATS server's configuration holds them: bcrypt hashes, so that
// the configuration (and a copy of the store) gives no seat's secret away.
#pragma once
#include <string>

// The bcrypt hash ($2b$, cost `cost`) of a secret, with a salt from the system's random
// source; empty when hashing is not possible here.
std::string hash_password(const std::string& secret, int cost = 10);
// True when `secret` is the one `hash` was made from.
bool password_matches(const std::string& secret, const std::string& hash);
