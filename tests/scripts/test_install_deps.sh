#!/usr/bin/env bash
# scripts/install-deps against stand-ins for dpkg-query, apt-get and id: it installs only
# what is missing, never with leave to remove a package, and keeps any gnuplot it finds.
#   test_install_deps.sh SCRIPT
set -euo pipefail
script=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir "$work/bin"
cat >"$work/bin/dpkg-query" <<'STUB'
#!/bin/sh
# dpkg-query -W -f=... PACKAGE: installed when PACKAGE is in $INSTALLED.
for p in $INSTALLED; do [ "$p" = "$3" ] && { printf 'install ok installed'; exit 0; }; done
exit 1
STUB
cat >"$work/bin/apt-get" <<'STUB'
#!/bin/sh
echo "$*" >>"$APT_LOG"
STUB
printf '#!/bin/sh\necho 0\n' >"$work/bin/id"
chmod +x "$work/bin/"*

# Every package the script names outside the gnuplot choice, read from its own list.
all=$(sed -n '/^packages=(/,/)/p' "$script" | sed -e 's/^packages=(//' -e 's/)//' | tr -s ' \n' ' ')
case " $all " in *" cmake "*" wine64 "*) ;; *) echo "FAILED: no package list read from $script"; exit 1 ;; esac
failures=0
# case: installed packages, then the apt-get install line expected ("" for no call)
check() {
    local label=$1 installed=$2 expected=$3
    rm -f "$work/apt.log"
    PATH="$work/bin:$PATH" INSTALLED="$installed" APT_LOG="$work/apt.log" "$script" >/dev/null
    local got=""
    [ -f "$work/apt.log" ] && got=$(grep '^install' "$work/apt.log" | head -n 1)
    if [ "$got" != "$expected" ]; then
        echo "FAILED: $label: apt-get '$got', expected '$expected'"
        failures=$((failures + 1))
    fi
}
check "everything there, with gnuplot-qt" "$all gnuplot-qt" ""
check "everything there, with gnuplot-x11" "$all gnuplot-x11" ""
check "cmake missing, gnuplot-qt kept" "${all/cmake/} gnuplot-qt" \
      "install -y -q --no-install-recommends --no-remove cmake"
check "no gnuplot at all" "$all" \
      "install -y -q --no-install-recommends --no-remove gnuplot-nox"
check "wine and gnuplot missing" "${all/wine64/}" \
      "install -y -q --no-install-recommends --no-remove wine64 gnuplot-nox"
[ "$failures" -eq 0 ] && echo "install-deps: 5 cases as expected"
exit $((failures > 0))
