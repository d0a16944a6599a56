#!/bin/sh
# Runs one test program on the offscreen platform with a HOME of its own.
home=$(mktemp -d) || exit 1
HOME="$home" XDG_CONFIG_HOME="$home/.config" QT_QPA_PLATFORM=offscreen "$@"
rc=$?
rm -rf "$home"
exit $rc
