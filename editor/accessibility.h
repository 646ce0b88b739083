// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: the Tovarin-32 developers
// What screen readers are told about the window's own controls, beyond what Qt tells of its
// widgets: the page tabs as a tab list with a tab per page.
#pragma once

class QObject;

// Installs, once, the factory that describes the window's own controls to screen readers. The
// controls that need it call it when they are made.
void InstallAccessibleControls();
