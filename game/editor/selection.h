// The selection stage of the frame: the selection drawn on top, no-build warnings in
// play-edit, and the Delete key.
#pragma once

namespace fizz {
struct EditorContext;
class Host;

void selectionStage(EditorContext& game, Host& host, bool draw);

}  // namespace fizz
