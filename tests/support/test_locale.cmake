# Read by ctest before it runs any test: the programs take their language from the session's
# locale, so every test gets one (UTF-8, for the terminal host, and no language of its own,
# hence Japanese), whatever the developer's session says. A test of the locale sets its own.
set(ENV{LC_ALL} C.UTF-8)
