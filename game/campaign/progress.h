// Progress saves: one record file per completed level in the user folder's "saves" (best
// results and medals), and the empty marker files of the milestone notices.
//
// A record is one line of six decimal integers separated by "," and ended by CR LF:
// besttime, bestents, besteff, timemedal, entsmedal, effmedal (-123: none yet). A campaign
// level's record is named from its path below the asset folder's "levels", each folder
// step written "$_$" and ".physm" turned into ".sav" (task1/simplepuzzle01.physm keeps
// "task1$_$simplepuzzle01.sav"); a level from the player-level server by its name in the
// server's list; any other level keeps no record.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include "campaign/campaign_state.h"

namespace fizz {

// The record name of the level file at `level` below `levelsFolder`, "" when it lies
// elsewhere (or is no ".physm").
std::string recordNameFor(const std::filesystem::path& levelsFolder, const std::filesystem::path& level);
// Reads a record's text: split at ","; with at least two parts, the fields in order, each
// a whole number within -32768..32767; the first field that is not (or is missing) and
// every field after it stay kNoResult.
ProgressRecord parseRecord(std::string_view text);
// The record's file text: six numbers, CR LF.
std::string recordText(const ProgressRecord& record);

// The folder of the record and marker files.
std::filesystem::path savesFolder(const CampaignContext& game);
// The record named `name` in the saves folder (all kNoResult when there is none).
ProgressRecord readRecord(const CampaignContext& game, const std::string& name);

// Looks up the record of the level at path (nothing for a level outside "levels"): the
// loaded level's record and record name.
void loadProgress(CampaignContext& game, const std::filesystem::path& path);
// The same for a level of the player-level server, by its name in the server's list.
void loadProgressByName(CampaignContext& game, std::string_view name);
// Writes the current level's record, replacing the old one in one step; "saves" is made
// when missing. False when the level keeps no record or the file could not be written.
bool saveProgress(CampaignContext& game);

// Milestone markers ("g$gs1.sav", "g$gs2.sav", "g$all.sav", "g$allg.sav").
bool markerExists(const CampaignContext& game, std::string_view name);
// Creates the empty marker file; one that exists is left as it is. False on failure.
bool createMarker(const CampaignContext& game, std::string_view name);

}  // namespace fizz
