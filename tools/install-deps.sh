#!/usr/bin/env bash
# Installs the Debian packages rediz needs, when missing.
#   tools/install-deps.sh           what building and playing need (./rediz.sh)
#   tools/install-deps.sh --online  that and the NATS server a game is served from (./rediz.sh online)
#   tools/install-deps.sh --web     that and the browser build's compiler (./rediz.sh web)
#   tools/install-deps.sh --dev     all of these and the test tools (./test.sh)
set -euo pipefail
# Compiler, build, the window host's SDL, the Japanese glyphs the programs are built with and
# the NATS client library of online play.
packages=(build-essential cmake pkg-config libsdl2-dev unifont libnats-dev)
if [ "${1:-}" = --online ]; then
  # The NATS server (with JetStream and its WebSocket listener) that rediz_server runs; a
  # player who only joins a game needs none.
  packages+=(nats-server)
fi
if [ "${1:-}" = --web ] || [ "${1:-}" = --dev ]; then
  # The WebAssembly compiler, Python to serve the page, and npm, which fetches the page's
  # NATS client (nats.ws) into the build folder (a node of another origin may bring its own
  # npm, which Debian's would clash with).
  packages+=(emscripten python3)
  command -v npm > /dev/null || packages+=(npm)
fi
if [ "${1:-}" = --dev ]; then
  # GoogleTest and Google Benchmark; gettext for the check of the text catalogue; Xvfb (with
  # xauth for xvfb-run) and tmux for the tests of the window and terminal hosts; clang, its
  # runtimes and llvm-cov for the second compiler and fuzzing; Chromium for the tests of the
  # web page; clang-format and clang-tidy for the checks of style and of common faults.
  packages+=(libgtest-dev libbenchmark-dev gettext xvfb xauth tmux clang libclang-rt-14-dev llvm-14 chromium)
  packages+=(clang-format clang-tidy)
  # The NATS server the tests of online play start on loopback; the slow link between network
  # namespaces of their fault tests and figures (vde2's switch and wire filter for the delay,
  # nftables for a cut or lossy link, iproute2 for the namespaces).
  packages+=(nats-server vde2 nftables iproute2)
  # The package's and the install's checks: cpack's Debian package (dpkg-shlibdeps, file),
  # its lint, and the validators of the menu entries, the AppStream data and the manual pages.
  packages+=(dpkg-dev file lintian desktop-file-utils appstream man-db)
fi
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0
echo "installing: ${missing[*]}"
sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -qq
$sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
