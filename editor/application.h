// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: the Tovarin-32 developers
// What the program sets on the application before it creates the main window.
#pragma once

// The application's name, icon and font. No display name is set: the X11 back end would add it
// to the title of every dialog and message box ("Warning — Tovarin-32").
void SetUpApplication();
