// The music: fades between the menu track and the play track as the mode changes, the
// attenuation at each music volume, and the cycle of play tracks.
#include "audio/music.h"

#include <gtest/gtest.h>

#include <vector>

#include "audio_fixture.h"

namespace fizz {
namespace {

// Each test starts from an opened bank with the music volume at 50, then drives the music only
// through step().
class Music : public test::AudioFixture {
 protected:
  // Music volume 50 keeps attenuations between the limits, so the fade levels show up in the
  // numbers; at 100 they all read 0.
  void SetUp() override {
    AudioFixture::SetUp();
    open();
    game->audio.musicvolume = 50;
  }
  MusicState& music() { return game->audio.music; }
  // Each updateMusic call is one fade step. The mode is set before every call, so a test switches
  // mode simply by naming a new one.
  void step(const char* mode, int calls = 1) {
    game->loop.mode = modeFromName(mode).value();
    for (int k = 0; k < calls; ++k) updateMusic(*game);
  }
  int32_t attenuation(int slot) const { return device.attenuation(handle(slot)); }
  // The play track in slot 44, by its length (pN.wav has 1000 + N frames).
  int playTrack() const { return static_cast<int>(device.frames(handle(kPlayMusicSlot))) - 1000; }
  // Counts every buffer creation the device has seen. An unchanged count shows that no track was
  // loaded again.
  int creates() const {
    int n = 0;
    for (const auto& c : device.calls()) n += c.op == RecordingSoundDevice::Op::Create ? 1 : 0;
    return n;
  }
};

// While introcountdown is above zero, the menu music only records that it is wanted: the level
// stays at its start value of 50 and the slot stays silent.
TEST_F(Music, MenuTrackWaitsForTheIntroThenFadesIn) {
  game->loop.introcountdown = 100;
  step("menu", 3);
  EXPECT_FALSE(slotPlaying(*game, kMenuMusicSlot));
  EXPECT_EQ(music().menulevel, 50);
  EXPECT_EQ(music().wantedtrack, 1);

  // Once the intro is over, "challenges" counts as a menu mode here: it fades the menu track in by
  // 15 a call and loops it.
  game->loop.introcountdown = 0;
  // level 50 -> 65, 80, 95, 100, 100 at M = 50: 7.5 x (50 x level - 5300), limited.
  const int levels[] = {65, 80, 95, 100, 100};
  // The first step is at the floor: 7.5 x (50 x 65 - 5300) = -15375, which is limited to -10000.
  const int32_t attenuations[] = {-10000, -9750, -4125, -2250, -2250};
  for (int k = 0; k < 5; ++k) {
    SCOPED_TRACE(k);
    step("challenges");
    EXPECT_EQ(music().menulevel, levels[k]);
    EXPECT_EQ(attenuation(kMenuMusicSlot), attenuations[k]);
    EXPECT_TRUE(slotPlaying(*game, kMenuMusicSlot));
    EXPECT_TRUE(device.looping(handle(kMenuMusicSlot)));
  }
}

// Results are kept between -10000 and 0. At M = 100 every level reads 0, and a level above 100
// (the last case) also gives 0.
TEST_F(Music, AttenuationAtEachMusicVolume) {
  struct Case {
    int m, level, base;
    int32_t attenuation;
  };
  const Case cases[] = {
      {100, 0, 5300, 0},        {100, 65, 5300, 0},       {100, 100, 5200, 0},
      {50, 100, 5300, -2250},   {50, 100, 5200, -1500},   {50, 90, 5200, -5250},
      {50, 70, 5200, -10000},   {80, 100, 5300, -900},    {1, 100, 5200, -2970},
      {99, 10, 5200, -705},     {50, 110, 5200, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "M=" << c.m << " level=" << c.level << " base=" << c.base);
    EXPECT_EQ(musicAttenuation(c.m, c.level, c.base), c.attenuation);
  }

  // M = 100: full volume from the first fade step on.
  game->audio.musicvolume = 100;
  // One step after starting, the level is only 65, yet at M = 100 this already reads 0, as the
  // {100, 65, 5300} case predicts.
  step("menu");
  EXPECT_EQ(attenuation(kMenuMusicSlot), 0);
  step("gameedit");
  EXPECT_EQ(attenuation(kPlayMusicSlot), 0);
}

// Both tracks are brought to full level and playing first, so the test shows that volume 0 stops
// them in a single call rather than by fading.
TEST_F(Music, MusicVolumeZeroStopsBothTracksAtOnce) {
  step("menu", 5);
  step("gameedit", 3);
  ASSERT_TRUE(slotPlaying(*game, kMenuMusicSlot));
  ASSERT_TRUE(slotPlaying(*game, kPlayMusicSlot));
  game->audio.musicvolume = 0;
  step("gameedit");
  EXPECT_FALSE(slotPlaying(*game, kMenuMusicSlot));
  EXPECT_FALSE(slotPlaying(*game, kPlayMusicSlot));
  EXPECT_FALSE(isTrue(music().menuplaying));
  EXPECT_FALSE(isTrue(music().playplaying));
  EXPECT_EQ(music().menulevel, 0);
  EXPECT_EQ(music().playlevel, 0);
  EXPECT_EQ(music().wantedtrack, 0);
  // With the volume still 0, further menu calls do not start the menu track again.
  step("menu", 3);
  EXPECT_FALSE(slotPlaying(*game, kMenuMusicSlot));
}

TEST_F(Music, EnteringPlayEditFadesTheMenuOutAndThePlayTrackIn) {
  // Four menu calls take the level from 50 through 65, 80 and 95 to 100.
  step("menu", 4);
  ASSERT_EQ(music().menulevel, 100);
  std::vector<int> menuLevels, playLevels;
  int menuStoppedAt = 0;
  for (int k = 1; k <= 14; ++k) {
    step("gameedit");
    menuLevels.push_back(music().menulevel);
    playLevels.push_back(music().playlevel);
    if (!menuStoppedAt && !slotPlaying(*game, kMenuMusicSlot)) menuStoppedAt = k;
  }
  // In play-edit the menu drops by 6 a call while the play track rises by 10 a call up to 100.
  EXPECT_EQ(menuLevels, (std::vector<int>{94, 88, 82, 76, 70, 64, 58, 52, 46, 40, 34, 28, 22, 16}));
  EXPECT_EQ(playLevels, (std::vector<int>{10, 20, 30, 40, 50, 60, 70, 80, 90, 100, 100, 100, 100, 100}));
  // The menu slot is first found stopped after call 14, while its recorded level still reads 16.
  EXPECT_EQ(menuStoppedAt, 14);
  EXPECT_EQ(music().wantedtrack, 2);
  EXPECT_TRUE(device.looping(handle(kPlayMusicSlot)));
  // The play track ends at -1500, matching musicAttenuation(50, 100, 5200), while the menu track
  // at the same level gave -2250 (base 5300).
  EXPECT_EQ(attenuation(kPlayMusicSlot), -1500);
}

// In game and map-edit modes the play track drops 4 a call, taking 18 calls to reach 28. On the
// menus it drops 9 a call and takes 8 calls. Either way it stops right after the level 28 step.
TEST_F(Music, LeavingPlayEditFadesByFourOrByNineOnTheMenus) {
  struct Case {
    const char* mode;
    std::vector<int> levels;  // the play track's level per call until it stops
  };
  const Case cases[] = {
      {"game", {96, 92, 88, 84, 80, 76, 72, 68, 64, 60, 56, 52, 48, 44, 40, 36, 32, 28}},
      {"mapedit", {96, 92, 88, 84, 80, 76, 72, 68, 64, 60, 56, 52, 48, 44, 40, 36, 32, 28}},
      {"menu", {91, 82, 73, 64, 55, 46, 37, 28}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mode);
    // Each case first brings the play track back up: 10 calls from a stopped track give 10, 20,
    // ... 100.
    step("gameedit", 10);
    ASSERT_EQ(music().playlevel, 100);
    std::vector<int> levels;
    for (size_t k = 0; k < c.levels.size(); ++k) {
      EXPECT_TRUE(slotPlaying(*game, kPlayMusicSlot)) << "call " << k;
      step(c.mode);
      levels.push_back(music().playlevel);
    }
    EXPECT_EQ(levels, c.levels);
    EXPECT_FALSE(slotPlaying(*game, kPlayMusicSlot));
    EXPECT_FALSE(isTrue(music().playplaying));
  }
}

TEST_F(Music, PlayTracksComeInTurnAndOnlyAfterAFadeOut) {
  std::vector<int> tracks;
  for (int visit = 0; visit < 6; ++visit) {
    step("gameedit", 10);
    tracks.push_back(playTrack());
    // Eight menu calls are exactly the fade-out measured above, so each visit ends with the play
    // track stopped and the next visit picks a new track.
    step("menu", 8);
  }
  // The turn starts at 9, runs to 12 and wraps round to 8.
  EXPECT_EQ(tracks, (std::vector<int>{9, 10, 11, 12, 8, 9}));

  // Back to play-edit before the fade-out ends: the same track goes on.
  step("gameedit", 10);
  const int track = playTrack();
  const int loaded = creates();
  // Three game calls take the level from 100 to 88; one play-edit call then raises it by 10 to 98,
  // and the track keeps playing as it was.
  step("game", 3);
  step("gameedit");
  EXPECT_EQ(music().playlevel, 98);
  EXPECT_EQ(playTrack(), track);
  EXPECT_EQ(creates(), loaded);
}

// The first play track is 9, so removing p9.wav makes that first load fail.
TEST_F(Music, MissingPlayTrackLeavesTheSlotSilent) {
  std::filesystem::remove(gfx("p9.wav"));
  testing::internal::CaptureStderr();
  step("gameedit", 10);
  const std::string err = testing::internal::GetCapturedStderr();
  EXPECT_NE(err.find("p9.wav"), std::string::npos);
  // The load fails, yet playplaying is still set and the slot simply holds no sound.
  EXPECT_EQ(handle(kPlayMusicSlot), kNoSound);
  EXPECT_TRUE(isTrue(music().playplaying));
  step("menu", 8);
  step("gameedit");
  // The turn still moves on past the failed track, so the next visit plays track 10.
  EXPECT_EQ(playTrack(), 10);
}

}  // namespace
}  // namespace fizz
