#!/usr/bin/env bash
# The platform's layers are kept by the build: compiled with the flags the build gives a group's
# own sources, an include of the group's own header or of a lower group's public header is found,
# while an include of another group's own header, or of a higher group's public one, is not.
# Usage: layers.sh SOURCE_DIR COMPILE_COMMANDS_JSON
set -u
source_dir=$1 commands=$2
platform=$source_dir/platform

# Lowest first: each product group sees the public headers of the groups before it. The real
# window is a backend and sees no higher; the test driver sees the whole product.
product=(kernel gdi backend user controls dialog commdlg help)
declare -A below
for ((i = 0; i < ${#product[@]}; ++i)); do below[${product[i]}]="${product[*]:0:i}"; done
below[sdl]="kernel gdi backend"
below[testing]="${product[*]}"
groups=("${product[@]}" sdl testing)

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0

# The compiler command the build uses for one of the group's sources, without its input and output.
flags_of() {
    local line
    line=$(grep '"command":' "$commands" | grep -m1 -E " -c [^ ]*/platform/$1/[^/ ]*\.cpp\"") ||
        return 1
    line=${line#*\"command\": \"}
    line=${line%\",}
    sed -E 's/ -o [^ ]+//; s/ -c [^ ]+$//' <<<"$line"
}

# A header of the group's own folder, and one of its public headers (with its include name).
own_header() { (cd "$platform/$1" && ls ./*.h 2>/dev/null | head -1 | sed 's|^\./||'); }
public_header() {
    local found
    found=$(cd "$platform/$1/include" 2>/dev/null && find . -name '*.h' | sort | head -1) || return 0
    echo "${found#./}"
}

# expect GROUP INCLUDE found|missing
expect() {
    local flags=$1 group=$2 include=$3 want=$4 got=missing
    printf '#include "%s"\n' "$include" >"$work/probe.cpp"
    (cd "$work" && eval "$flags -E -o /dev/null probe.cpp") >/dev/null 2>&1 && got=found
    if [ "$got" != "$want" ]; then
        echo "$group: \"$include\" is $got, should be $want"
        failures=$((failures + 1))
    fi
}

for group in "${groups[@]}"; do
    flags=$(flags_of "$group") || { echo "no compile command for $group"; exit 1; }
    own=$(own_header "$group")
    [ -n "$own" ] && expect "$flags" "$group" "$own" found
    for other in "${groups[@]}"; do
        [ "$other" = "$group" ] && continue
        private=$(own_header "$other")
        [ -n "$private" ] && expect "$flags" "$group" "$other/$private" missing
        public=$(public_header "$other")
        [ -n "$public" ] || continue
        want=missing
        [[ " ${below[$group]} " == *" $other "* ]] && want=found
        expect "$flags" "$group" "$public" "$want"
    done
done

if [ "$failures" -ne 0 ]; then
    echo "$failures includes cross the layers"
    exit 1
fi
echo "every group reaches only its own folder and the public headers below it"
