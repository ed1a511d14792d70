#!/usr/bin/env bash
# Installs the Debian packages the page's tests in other engines need (Firefox ESR, WebKitGTK's
# MiniBrowser and WebDriver, an X server for them), when any is missing.
set -eu
exec "$(dirname "$0")/../install_packages.sh" firefox-esr webkit2gtk-driver xvfb xauth
