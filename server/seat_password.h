// The seats' passwords as the NATS server's configuration holds them: bcrypt hashes, so that
// the configuration (and a copy of the store) gives no seat's secret away.
#pragma once
#include <string>

// The bcrypt hash ($2b$, cost `cost`) of a secret, with a salt from the system's random
// source; empty when hashing is not possible here. The secrets are 128 random bits, which no
// guessing reaches however fast the hash, so the hash is bcrypt's cheapest: every connection
// pays for it, and at a higher cost many game processes connecting at once outlasted the NATS
// server's time for authentication. A stored hash of another cost still matches.
std::string hash_password(const std::string& secret, int cost = 4);
// True when `secret` is the one `hash` was made from.
bool password_matches(const std::string& secret, const std::string& hash);
