#!/usr/bin/env bash
# Installs the Debian packages the build and the tests need, when any is missing
# (with --viewers also those of the viewer step).
# Runs as root (the build machines do); otherwise through sudo when it exists.
set -euo pipefail

packages=(g++ cmake ninja-build ccache libgtest-dev libgmock-dev googletest
          libbenchmark-dev libblas-dev libopenblas-dev gfortran
          clang libclang-rt-14-dev  # the fuzz harnesses (libFuzzer) of fuzz/
          # independent tools of the graphics checks (never linked into the program):
          # Eigen and GEOS for the kernel's transformations and clipping, Shapely for
          # areas and fills, rsvg-convert for rendered sheets, and the Hershey glyph
          # sets for the glyph-table generator and its check; NumPy, SciPy and
          # Matplotlib for the graph module's hatching, interpolation and contours and
          # for the numpy program the whole-run benchmark is measured beside
          libeigen3-dev libgeos-dev python3-shapely librsvg2-bin hershey-fonts-data
          # xmllint with the SVG 1.1 DTD of w3c-sgml-lib for the SVG documents, and
          # pdftoppm for rendered pages; Ghostscript and hp2xx render and check the
          # PostScript, HP-GL/2 and HP-GL plot files
          libxml2-utils w3c-sgml-lib poppler-utils ghostscript hp2xx
          python3-numpy python3-scipy python3-matplotlib
          # the window interface: Qt 6 Widgets, the Liberation fonts it names, and the
          # X server the window tests and CI run under
          qt6-base-dev fonts-liberation xvfb xauth
          # the end-to-end runs of the window interface: typing and clicking into the
          # real program, and its screenshots (xwd) for a person to look at
          xdotool x11-apps
          # a light window manager that frames windows with title bars, reports their
          # frames (_NET_FRAME_EXTENTS) and closes through WM_DELETE_WINDOW, for the
          # tests that place and close the main window as a desktop does; xwininfo and
          # xprop read the frames back from the X server
          openbox x11-utils)

# The viewer step (scripts/test.sh --viewers) also needs the two heavy viewers:
# Inkscape, the second SVG renderer, and LibreOffice, whose presentation module
# imports CGM files.
if [[ "${1:-}" == "--viewers" ]]; then
    packages+=(inkscape libreoffice-draw libreoffice-impress)
fi

missing=()
for p in "${packages[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
        missing+=("$p")
    fi
done

if ((${#missing[@]})); then
    echo "setup: installing ${missing[*]}"
    sudo_cmd=()
    if [[ $(id -u) -ne 0 ]]; then sudo_cmd=(sudo); fi
    export DEBIAN_FRONTEND=noninteractive
    "${sudo_cmd[@]}" apt-get -o DPkg::Lock::Timeout=900 update -qq
    "${sudo_cmd[@]}" apt-get -o DPkg::Lock::Timeout=900 install -y -qq --no-install-recommends "${missing[@]}"
fi
