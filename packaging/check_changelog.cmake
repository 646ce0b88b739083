# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: the Tovarin-32 developers
# Fails unless the changelog's top entry is the version the build makes.
# Usage: cmake -DCHANGELOG=packaging/changelog -DVERSION=1.10.16~pr2 -P check_changelog.cmake
file(STRINGS "${CHANGELOG}" lines LIMIT_COUNT 1)
list(GET lines 0 top)
if(NOT top MATCHES "^tovarin32 \\(([^)]+)\\) ")
  message(FATAL_ERROR "the changelog's top line is not an entry of tovarin32: ${top}")
endif()
if(NOT CMAKE_MATCH_1 STREQUAL VERSION)
  message(FATAL_ERROR "the changelog's top entry is ${CMAKE_MATCH_1}, the build's version ${VERSION}")
endif()
message(STATUS "the changelog's top entry is ${VERSION}")
