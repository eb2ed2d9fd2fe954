// The sound bank: slots, name choice, volume, pitch, restart, frequency, the intro's
// silence, stopping, and the log a headless run reads.
#include "audio/sound_bank.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "audio_fixture.h"

namespace fizz {
namespace {

using Op = RecordingSoundDevice::Op;
using test::AudioFixture;

// SetUp turns on request logging and clears the device's recorded calls, so each test sees only
// the calls its own requests cause.
class SoundBank : public AudioFixture {
 protected:
  void SetUp() override {
    AudioFixture::SetUp();
    open();
    game->audio.logRequests = true;
    device.clearCalls();
  }
  // The request's log entry, after making it.
  SoundRequest play(std::string_view name, int volume = 90, bool restart = false, double frequency = -1) {
    // Clears out earlier log entries first, so the log taken afterwards holds just this request.
    // On an empty log a default request is returned, so the test can go on after the size failure.
    takeSoundRequests(*game);
    playSound(*game, name, volume, restart, frequency);
    std::vector<SoundRequest> log = takeSoundRequests(*game);
    EXPECT_EQ(log.size(), 1u);
    return log.empty() ? SoundRequest{} : log[0];
  }
  std::vector<Op> opsOn(int slot) const {
    std::vector<Op> ops;
    for (const auto& c : device.callsOn(handle(slot))) ops.push_back(c.op);
    return ops;
  }
};

// Slots 0 to 56 are 57 slots; all but the play-music slot are loaded at open, giving 56 buffers.
// The play track is created by the music later.
TEST_F(SoundBank, LoadsEverySlotOfTheTable) {
  EXPECT_TRUE(isTrue(game->audio.ready));
  for (int slot = 0; slot < kSoundSlots; ++slot) {
    SCOPED_TRACE(slot);
    const bool loaded = slot <= 56 && slot != kPlayMusicSlot;
    EXPECT_EQ(handle(slot) != kNoSound, loaded);
  }
  EXPECT_EQ(device.liveBuffers(), 56);
}

TEST_F(SoundBank, MissingOrDamagedFileEmptiesItsSlotsWithOneLineEach) {
  // fan.wav is overwritten with a 16-byte file whose header is cut off inside the fmt tag.
  std::filesystem::remove(gfx("newb.wav"));  // four slots
  test::writeFile(gfx("fan.wav"), std::string_view("RIFF\x10\0\0\0WAVEfmt ", 16));
  testing::internal::CaptureStderr();
  // The four newb slots plus the fan slot (9) are emptied, leaving 56 - 5 = 51. The log gets one
  // line per file, not per slot, hence two lines.
  EXPECT_EQ(open(), 56 - 5);
  const std::string err = testing::internal::GetCapturedStderr();
  EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 2) << err;
  EXPECT_NE(err.find("newb.wav"), std::string::npos);
  EXPECT_NE(err.find("fan.wav"), std::string::npos);
  for (int slot : {9, 21, 22, 23, 24}) EXPECT_EQ(handle(slot), kNoSound);

  game->audio.logRequests = true;
  // A name whose slots are all empty is still given one of its slots (21 to 24), but it is
  // reported as not played.
  const SoundRequest r = play("newb");
  EXPECT_FALSE(r.played);
  EXPECT_GE(r.slot, 21);
  EXPECT_LE(r.slot, 24);
  setSlotVolume(*game, 9, -100);
  EXPECT_FALSE(slotPlaying(*game, 9));
}

// A volume above 99 counts as 99: 150 gives the same -500. A volume of 0 or below gives -10000,
// whatever the setting.
TEST_F(SoundBank, AttenuationFollowsTheVolumeAndTheSetting) {
  struct Case {
    int soundvolume, volume;
    int32_t attenuation;
  };
  const Case cases[] = {
      {50, 90, -5000}, {50, 99, -500}, {50, 150, -500}, {100, 10, 0},  {95, 60, -2000},
      {50, 0, -10000}, {1, 98, -1980}, {1, 0, -10000},  {50, -20, -10000},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "V=" << c.soundvolume << " volume=" << c.volume);
    game->audio.soundvolume = static_cast<int16_t>(c.soundvolume);
    // Lets the previous squish end, so each case starts the sound afresh. A slot that is still
    // playing is only ever made louder, which would carry a louder earlier case into a quieter
    // one.
    device.advance(10);
    const SoundRequest r = play("squish", c.volume);
    EXPECT_TRUE(r.played);
    EXPECT_EQ(r.attenuation, c.attenuation);
    EXPECT_EQ(device.attenuation(handle(6)), c.attenuation);
  }
}

TEST_F(SoundBank, NothingPlaysWithoutTheBankOrWithTheVolumeOff) {
  game->audio.soundvolume = 0;
  EXPECT_FALSE(play("squish").played);
  game->audio.soundvolume = 100;
  // After the bank is closed, requests, queries, stopAll and volume changes reach the device with
  // nothing new. The only calls it has recorded are the releases from the close itself.
  closeSoundBank(*game);
  EXPECT_FALSE(play("squish").played);
  EXPECT_FALSE(slotPlaying(*game, 6));
  stopAllSounds(*game);
  setSlotVolume(*game, 6, 0);
  EXPECT_EQ(device.liveBuffers(), 0);
  for (const auto& c : device.calls()) EXPECT_EQ(c.op, Op::Release);
}

TEST_F(SoundBank, AlternatingNamesTakeTheirOtherSlotWhilePlaying) {
  EXPECT_EQ(play("ding1").slot, 27);
  EXPECT_EQ(play("ding1").slot, 40);
  EXPECT_TRUE(slotPlaying(*game, 27));
  EXPECT_TRUE(slotPlaying(*game, 40));

  // Both playing: twenty choices flip the toggle back and forth; the last (40) stands
  // and is only made louder, not restarted.
  device.clearCalls();
  const SoundRequest third = play("ding1", 99);
  EXPECT_EQ(third.slot, 40);
  EXPECT_FALSE(third.restarted);
  EXPECT_EQ(game->audio.toggles[1], 0);

  // The toggle outlives the sounds: after they end, ding1 goes on from 27.
  device.advance(10);
  EXPECT_EQ(play("ding1").slot, 27);
  // Each name has its own toggle.
  EXPECT_EQ(play("ding0").slot, 33);
  EXPECT_EQ(play("applause0").slot, 34);
  EXPECT_EQ(play("sadtrombone").slot, 32);
}

// Advancing between requests leaves every slot idle, so each pick is a free roll. Forty rolls over
// four slots are expected to hit all four.
TEST_F(SoundBank, RandomNamesRollAgainWhileTheirSlotPlays) {
  std::set<int> seen;
  for (int k = 0; k < 40; ++k) {
    device.advance(10);
    const SoundRequest r = play("trampoline");
    ASSERT_GE(r.slot, 10);
    ASSERT_LE(r.slot, 13);
    seen.insert(r.slot);
  }
  EXPECT_EQ(seen.size(), 4u);

  device.advance(10);
  // With 0, 1 and 3 busy, hit rolls again until it lands on 2, the only idle slot in its range.
  for (int slot : {0, 1, 3}) startSlot(slot);
  EXPECT_EQ(play("hit").slot, 2);
}

TEST_F(SoundBank, OnlyRandomNamesSometimesRestartAPlayingSlot) {
  int hitRestarts = 0, squishRestarts = 0;
  for (int k = 0; k < 300; ++k) {
    // Every slot of hit (0 to 3) and squish (6) is playing before each request, so no idle slot
    // can be picked.
    for (int slot : {0, 1, 2, 3, 6}) startSlot(slot);
    hitRestarts += play("hit").restarted ? 1 : 0;
    squishRestarts += play("squish").restarted ? 1 : 0;
  }
  // Over 300 tries a chance of about one in ten gives roughly 30; the bounds 10 to 60 leave room
  // for the random spread.
  EXPECT_GT(hitRestarts, 10);  // about one in ten
  EXPECT_LT(hitRestarts, 60);
  EXPECT_EQ(squishRestarts, 0);
}

TEST_F(SoundBank, FullButtonSoundIsLoudRestartedAndHigh) {
  game->audio.soundvolume = 50;
  play("fill", 90, false, 50000);
  EXPECT_EQ(device.attenuation(handle(54)), -5000);
  device.clearCalls();
  // With restart set, the slot is stopped and started again, and the new frequency is applied
  // between the stop and the play.
  const SoundRequest r = play("fill", 150, true, 155000);
  EXPECT_TRUE(r.restarted);
  EXPECT_EQ(r.attenuation, -500);  // volume 99
  EXPECT_EQ(r.frequency, 155000);
  const std::vector<Op> expected = {Op::SetAttenuation, Op::Stop, Op::SetFrequency, Op::Play};
  EXPECT_EQ(opsOn(54), expected);
}

TEST_F(SoundBank, WorldSoundsVaryInPitchInterfaceSoundsDoNot) {
  for (int k = 0; k < 20; ++k) {
    device.advance(10);
    // World sounds get a fresh pitch on each start, within 750 Hz either side of 44100.
    const SoundRequest world = play("squish");
    EXPECT_GE(world.frequency, 44100 - 750);
    EXPECT_LE(world.frequency, 44100 + 750);
  }
  device.clearCalls();
  play("select");
  // Interface sounds get no SetFrequency call at all, so they play at the rate their buffer was
  // made with.
  EXPECT_EQ(opsOn(47), (std::vector<Op>{Op::SetAttenuation, Op::Play}));
  EXPECT_EQ(device.frequency(handle(47)), 44100);  // the file's own rate
}

TEST_F(SoundBank, PlayingSlotIsOnlyMadeLouderAndKeepsItsPitch) {
  game->audio.soundvolume = 50;
  const SoundRequest first = play("magn", 90);
  device.clearCalls();
  // The slot is already playing: a quieter request leaves the -5000 from the volume of 90 in place
  // and sends only Play. A louder request lowers the attenuation.
  const SoundRequest quieter = play("magn", 20);
  EXPECT_EQ(quieter.attenuation, -5000);
  EXPECT_EQ(quieter.frequency, first.frequency);
  EXPECT_EQ(opsOn(18), (std::vector<Op>{Op::Play}));
  EXPECT_EQ(play("magn", 99).attenuation, -500);
}

TEST_F(SoundBank, FrequencyAboveTenOverridesThePitch) {
  struct Case {
    double frequency;
    bool set;
    int32_t expected;
  };
  // A frequency of 10 or less leaves the pitch alone. Above 10 it is rounded half to even: 10.5
  // gives 10, 22050.5 gives 22050, 22051.5 gives 22052.
  const Case cases[] = {{-1, false, 0}, {0, false, 0}, {10, false, 0}, {10.5, true, 10}, {11, true, 11},
                        {22050.5, true, 22050}, {22051.5, true, 22052}, {98765, true, 98765}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.frequency);
    // Ending the previous select and clearing the calls means each case sees only its own
    // SetFrequency, if any.
    device.advance(10);
    device.clearCalls();
    play("select", 90, false, c.frequency);
    const auto calls = device.callsOn(handle(47));
    const auto setFreq = std::find_if(calls.begin(), calls.end(), [](const auto& x) { return x.op == Op::SetFrequency; });
    EXPECT_EQ(setFreq != calls.end(), c.set);
    if (c.set && setFreq != calls.end()) {
      EXPECT_EQ(setFreq->value, c.expected);  // halves to even
    }
  }
}

TEST_F(SoundBank, IntroSilencesOnlyTheMouseSounds) {
  game->loop.introcountdown = 150;
  // During the intro the mouse names are dropped before any slot is chosen, so they report slot
  // -1. Other names play as usual.
  EXPECT_EQ(play("mouse", 190).slot, -1);
  EXPECT_EQ(play("mouse2", 190).slot, -1);
  EXPECT_TRUE(play("vk", 190).played);
  EXPECT_TRUE(play("select", 190).played);
  EXPECT_FALSE(slotPlaying(*game, 14));
  game->loop.introcountdown = 0;
  EXPECT_TRUE(play("mouse", 190).played);
  EXPECT_TRUE(slotPlaying(*game, 14));
}

TEST_F(SoundBank, UnknownNamesPlaySlotZero) { EXPECT_EQ(play("nosuchsound").slot, 0); }

// Every loaded slot is started first; afterwards only slots up to 30 are stopped, and the music
// and interface slots above 30 go on.
TEST_F(SoundBank, StopAllSoundsStopsSlotsUpToThirty) {
  for (int slot = 0; slot <= 56; ++slot)
    if (handle(slot) != kNoSound) startSlot(slot);
  stopAllSounds(*game);
  for (int slot = 0; slot <= 56; ++slot) {
    if (handle(slot) == kNoSound) continue;
    SCOPED_TRACE(slot);
    EXPECT_EQ(slotPlaying(*game, slot), slot > 30);
  }
}

TEST_F(SoundBank, SlotVolumeIsClampedAndSlotsOutsideTheTableAreQuiet) {
  // Volumes are clamped to between -10000 and 0 before reaching the device.
  setSlotVolume(*game, 43, -25000);
  EXPECT_EQ(device.attenuation(handle(43)), -10000);
  setSlotVolume(*game, 43, 300);
  EXPECT_EQ(device.attenuation(handle(43)), 0);
  // An empty slot and indices outside the table are ignored, and each reads as not playing.
  setSlotVolume(*game, 44, -100);  // empty
  setSlotVolume(*game, 65, -100);
  setSlotVolume(*game, -1, -100);
  EXPECT_FALSE(slotPlaying(*game, -1));
  EXPECT_FALSE(slotPlaying(*game, 65));
  EXPECT_FALSE(slotPlaying(*game, 44));
}

TEST_F(SoundBank, RequestLogReadsAsJson) {
  game->audio.soundvolume = 50;
  // Fixed seeds make the random parts of the log the same on every run.
  seedGenerators(*game, 7);
  playSound(*game, "select", 99, false, -1);
  game->loop.introcountdown = 1;
  playSound(*game, "mouse", 190, false, -1);
  // An entry that was not played leaves out attenuation and frequency. Taking the requests empties
  // the log.
  EXPECT_EQ(soundsJson(takeSoundRequests(*game)),
            "\"sounds\":[{\"name\":\"select\",\"volume\":99,\"slot\":47,\"played\":true,\"restarted\":false,"
            "\"attenuation\":-500,\"frequency\":44100},"
            "{\"name\":\"mouse\",\"volume\":190,\"slot\":-1,\"played\":false,\"restarted\":false}]");
  EXPECT_TRUE(game->audio.requests.empty());
  game->audio.logRequests = false;
  // With logging off, requests are not recorded at all.
  playSound(*game, "select", 99, false, -1);
  EXPECT_TRUE(game->audio.requests.empty());
}

}  // namespace
}  // namespace fizz
