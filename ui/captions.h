// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: the Tovarin-32 developers
// How a caption with access keys is shown.
#pragma once

#include <QString>

namespace tovarin::ui {

// A caption as it is shown: "&&" stands for one "&", and a single "&" only marks an access key.
QString WithoutAccelerators(const QString& caption);

}  // namespace tovarin::ui
