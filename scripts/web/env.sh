# Sourced by the web scripts: where the browser toolchain's pieces live. They
# stay outside the source tree so a fresh clone and `make clean` keep them.
WEB_CACHE=${BOMBTRAIL_WEB_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/bombtrail-web}
WEB_PREFIX=$WEB_CACHE/prefix
WEB_SOURCES=$WEB_CACHE/src
# Debian's emscripten finds its node modules (acorn and friends) here.
export NODE_PATH=/usr/share/nodejs
# A private deb-src list, so fetching sources never changes the machine's apt setup.
WEB_APT=(-o Dir::Etc::SourceList=/dev/null -o "Dir::Etc::SourceParts=$WEB_CACHE/apt"
         -o "Dir::State::Lists=$WEB_CACHE/apt/lists")
