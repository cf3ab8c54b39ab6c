#!/usr/bin/env bash
# Takes new reference pictures for the desktop screenshot checks from a build folder
# (default build/release), then shows what changed. Look at the pictures before committing.
set -euo pipefail
cd "$(dirname "$0")/../.."
build="${1:-build/release}"
cmake --build "$build" --target vantor desktop_tests panel_screenshot_tests
VANTOR_UPDATE_REFERENCES=1 "$build/tests/app/desktop_tests" --gtest_filter='Shapes/DesktopScreenshot.*:Scenes/DesktopSceneScreenshot.*'
VANTOR_UPDATE_REFERENCES=1 "$build/tests/flow/panel_screenshot_tests"
git status --short tests/app/reference tests/flow/reference
