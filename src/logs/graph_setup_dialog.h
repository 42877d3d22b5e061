// The graph setup dialog: the graph's zoom, one to eight hours across.
#pragma once

#include "shell/plug_ins.h"

namespace logs {

inline constexpr int kGraphSetupTemplate = 196;
inline constexpr int kZoomButtonIds[4] = {1103, 1044, 1045, 1046};
inline constexpr int kZoomMarkIds[4] = {1049, 1050, 1051, 1052};
inline constexpr int kGraphSetupAccept = 1008;

int ServeGraphSetup(const shell::DialogRequest& request);

}  // namespace logs
