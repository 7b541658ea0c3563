#!/usr/bin/env bash
# The .deb as a player gets it: cpack makes it from this build tree, it is unpacked into an empty
# root, and the client and the server installed there start from it (the client headless) with
# nothing of the source or the build tree to find their content in.
# usage: PackageInstall.sh BUILD_DIR
set -u
build=$1
work=$(mktemp -d)
server_pid=
cleanup() {
    if [[ -n $server_pid ]]; then kill "$server_pid" 2>/dev/null; wait "$server_pid" 2>/dev/null; fi
    rm -rf "$work"
}
trap cleanup EXIT
fail() { echo "FAIL: $*"; for f in "$work"/*.log; do echo "--- $f"; tail -n 30 "$f"; done; exit 1; }

(cd "$work" && cpack --config "$build/CPackConfig.cmake" -B "$work/out") >"$work/cpack.log" 2>&1 ||
    fail "cpack failed"
deb=$(ls "$work"/out/corsalis_*.deb 2>/dev/null | head -n 1)
[[ -n $deb ]] || fail "cpack made no .deb"
dpkg-deb --field "$deb" Package Version Depends >"$work/fields.log" || fail "the package has no control fields"
grep -q '^Depends: .*libsdl2' "$work/fields.log" || fail "the package does not depend on SDL2"

root=$work/root
dpkg-deb -x "$deb" "$root" || fail "the package does not unpack"
for f in usr/bin/corsalis usr/bin/corsalis_server usr/share/applications/corsalis.desktop \
         usr/share/icons/hicolor/scalable/apps/corsalis.svg usr/share/metainfo/io.github.corsalis.Corsalis.metainfo.xml \
         usr/share/corsalis/assets/data/SOClientConfig/ClientConfig.json usr/share/doc/corsalis/README.md; do
    [[ -e $root/$f ]] || fail "the package lacks /$f"
done
if command -v desktop-file-validate >/dev/null; then
    desktop-file-validate "$root/usr/share/applications/corsalis.desktop" >"$work/desktop.log" 2>&1 ||
        fail "the desktop entry is not valid"
fi
if command -v appstreamcli >/dev/null; then
    appstreamcli validate --no-net --explain "$root/usr/share/metainfo/io.github.corsalis.Corsalis.metainfo.xml" \
        >"$work/appstream.log" 2>&1 || fail "the AppStream metadata is not valid"
fi

# From an unrelated folder, with no content given: both find theirs under the root's share/.
cd "$work"
unset CORSALIS_ASSETS_DIR
"$root/usr/bin/corsalis_server" --port=0 --file-port=0 --data-dir "$work/server" >"$work/server.log" 2>&1 &
server_pid=$!
for _ in $(seq 100); do
    grep -q 'Game server listening' "$work/server.log" && break
    kill -0 "$server_pid" 2>/dev/null || fail "the installed server stopped"
    sleep 0.1
done
grep -q 'Game server listening' "$work/server.log" || fail "the installed server did not start"
for _ in $(seq 50); do grep -q 'File port serving' "$work/server.log" && break; sleep 0.1; done
port=$(sed -n 's/.*Game server listening on [0-9.]*:\([0-9]*\).*/\1/p' "$work/server.log")
file_port=$(sed -n 's/.*File port serving GeneralConfig.json on [0-9.]*:\([0-9]*\).*/\1/p' "$work/server.log")
[[ -n $port && -n $file_port ]] || fail "the installed server's ports are not in its log"

SDL_AUDIODRIVER=dummy timeout 120 "$root/usr/bin/corsalis" --headless --frames 30 --data-dir "$work/client" \
    --server 127.0.0.1 --port "$port" --file-port "$file_port" \
    --screenshot "$work/shot.png" >"$work/client.log" 2>&1 || fail "the installed client exited with $?"
[[ -s $work/shot.png ]] || fail "the installed client drew nothing"
echo "ok: $(basename "$deb") ($(du -h "$deb" | cut -f1))"
