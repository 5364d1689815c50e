# Writes the site's service worker (cmake -P): SITE is the site's folder, TEMPLATE the worker's
# source, LIST a file naming the
# site's files, one a line (relative to SITE). The cache's stamp is a digest of
# every file, so that any change of the site gives a new cache.
file(STRINGS "${LIST}" FILES)
set(digests "")
set(names "")
foreach(f IN LISTS FILES)
  file(SHA256 "${SITE}/${f}" d)
  string(APPEND digests "${f}:${d}\n")
  string(APPEND names "'${f}', ")
endforeach()
string(SHA256 stamp "${digests}")
string(SUBSTRING "${stamp}" 0 16 SITE_STAMP)
set(SITE_FILES "${names}")
string(REGEX REPLACE ", $" "" SITE_FILES "${SITE_FILES}")
configure_file("${TEMPLATE}" "${SITE}/sw.js" @ONLY)
