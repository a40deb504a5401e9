# Sourced by tools/fuzz and tools/fuzz-campaign: the fuzz targets and the dictionary of each.
# Every target has an executable build-fuzz/tests/fuzz/fuzz_<target> and a kept corpus in
# tests/fuzz/corpus/<target>/.
fuzz_all_targets=(scene_file library_file terrain_file targa_image terragen_script include_file
                  terragen_terrain targa_decoder pov_output queue_ini slurm_output settings_file
                  scene_scripts model_import)

# The -dict= argument of a target ("" when it has none), a path relative to the repository.
fuzz_dict_of() {
    case "$1" in
        scene_file | scene_scripts) echo tests/fuzz/dict/scene.dict ;;
        library_file) echo tests/fuzz/dict/library.dict ;;
        include_file | pov_output) echo tests/fuzz/dict/pov.dict ;;
        queue_ini | settings_file) echo tests/fuzz/dict/ini.dict ;;
        *) echo "" ;;
    esac
}

# Builds the targets with clang into build-fuzz/.
fuzz_build() {
    tools/install-deps
    cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
        -DCMAKE_CXX_COMPILER=clang++-14 \
        -DARBOLITH_FUZZ=ON -DARBOLITH_GUI=OFF -DARBOLITH_BENCH=OFF >/dev/null
    cmake --build build-fuzz -j "$(nproc)" --target "${@/#/fuzz_}"
}

# Merges what a fuzzing run found (the folder $2) into the kept corpus of target $1, minimised:
# the named inputs (seeds, past findings) stay; the inputs with hexadecimal names are replaced by
# the smallest set that reaches every feature of kept and found inputs together, the smaller
# input first. Inputs above 64 KB are left out, and the largest found inputs are dropped while
# the folder holds more than about 1 MB.
fuzz_merge_kept() {
    local target="$1" found="$2"
    local exe="build-fuzz/tests/fuzz/fuzz_$target" kept="tests/fuzz/corpus/$target"
    local scratch="build-fuzz/merge/$target"
    rm -rf "$scratch"
    mkdir -p "$scratch/small" "$scratch/new" "$kept"
    find "$found" -type f -size -65537c -exec cp -t "$scratch/small" {} +
    find "$kept" -type f -size -65537c ! -name '*.md' -exec cp -f -t "$scratch/small" {} +
    "$exe" -merge=1 -timeout=10 -rss_limit_mb=1024 -malloc_limit_mb=256 \
        "$scratch/new" "$scratch/small" >"$scratch.log" 2>&1 || return 1
    find "$kept" -type f -regextype posix-extended -regex '.*/[0-9a-f]{40}' -delete
    # A named input that is kept anyway needs no copy under its checksum.
    local named file sum
    named=$(find "$kept" -type f ! -name '*.md' -exec sha1sum {} + | cut -c1-40)
    for file in "$scratch/new"/*; do
        [ -e "$file" ] || continue
        sum=$(sha1sum <"$file" | cut -c1-40)
        grep -qx "$sum" <<<"$named" || cp "$file" "$kept/$sum"
    done
    while [ "$(du -sb "$kept" | cut -f1)" -gt 1100000 ]; do
        file=$(find "$kept" -type f -regextype posix-extended -regex '.*/[0-9a-f]{40}' \
                   -printf '%s %p\n' | sort -n | tail -n 1 | cut -d' ' -f2-)
        [ -n "$file" ] || break
        rm "$file"
    done
}

# Leaks inside libraries the targets call are reported by the library's name there.
export LSAN_OPTIONS="suppressions=$PWD/tests/fuzz/lsan.supp${LSAN_OPTIONS:+:$LSAN_OPTIONS}"
