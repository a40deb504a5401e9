#!/usr/bin/env bash
# Exports the demo scene and frame 1 of the fly-through in both instancing forms with
# arbolith-cli and runs the Khronos glTF validator on them: no errors allowed.
# Usage: validate_exports.sh ARBOLITH_CLI VALIDATOR_DIR. Exit 77 (skipped) without Node or the
# validator (tools/install-deps installs both).
set -euo pipefail
cli=$1
validator=$2
here=$(cd "$(dirname "$0")" && pwd)
if ! command -v node >/dev/null; then
    echo "Skipped: Node.js is not installed (tools/install-deps installs it)"
    exit 77
fi
if [ ! -f "$validator/package.json" ]; then
    echo "Skipped: the gltf-validator package is not in $validator (tools/install-deps installs it)"
    exit 77
fi
home=$(mktemp -d)
trap 'rm -rf "$home"' EXIT
export_gltf() {
    "$cli" --home "$home" export-gltf "$@" 2>/dev/null >/dev/null
}
export_gltf "$home/Scenes/Demo.sce" --out "$home/demo-ext.glb"
export_gltf "$home/Scenes/Demo.sce" --out "$home/demo-nodes.gltf" --instancing nodes
export_gltf "$home/Scenes/FlyOver.sce" --out "$home/fly-ext.glb" --frame 1 --camera-path "Camera Flight"
export_gltf "$home/Scenes/FlyOver.sce" --out "$home/fly-nodes.glb" --frame 1 \
    --camera-path "Camera Flight" --instancing nodes
node "$here/validate_gltf.js" "$validator" "$home/demo-ext.glb" "$home/demo-nodes.gltf" \
    "$home/fly-ext.glb" "$home/fly-nodes.glb" | grep -v " info \| hint "
