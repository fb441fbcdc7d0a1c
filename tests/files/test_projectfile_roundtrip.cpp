/*
 * Checks that project files round-trip: 300 random networks from a fixed seed are each written
 * with ProjectFileText, read back with LoadProjectFileFromBuffer into a model cleared with
 * ClearScreen, and compared field by field. Numbers are compared within a per-field tolerance and
 * names against StorableName of the saved name. SoundProfil must come back unchanged, while the
 * button and level are compared with values derived from it. Saving the loaded model must then
 * give the same text again.
 */
#include "files/ProjectFile.h"
#include "model/Network.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <string>

namespace z9k {
namespace {

// Pieces of speaker names that a writer could get wrong.
const char* const kNamePieces[] = {"Telvar 30",
                                   "&",
                                   "<",
                                   ">",
                                   "]]>",
                                   "\"",
                                   "'",
                                   " ",
                                   "\t",
                                   "\r\n",
                                   "\n",
                                   "\r",
                                   "\x01",
                                   "Gr\u00f6\u00dfe",
                                   "\xe2\x82\xac",
                                   "&amp;",
                                   "<!--",
                                   "x"};

// Joins zero to five pieces, so names can be empty or mix markup characters, control bytes, line
// breaks and multibyte text.
std::string RandomName(std::mt19937& rng) {
    std::string name;
    const int pieces = std::uniform_int_distribution<int>(0, 5)(rng);
    for (int i = 0; i < pieces; ++i) {
        name += kNamePieces[std::uniform_int_distribution<std::size_t>(0, std::size(kNamePieces) -
                                                                              1)(rng)];
    }
    return name;
}

double Random(std::mt19937& rng, double low, double high) {
    return std::uniform_real_distribution<double>(low, high)(rng);
}

// Fills every cell and slot, using values beyond plausible ones, such as typ from -2 or laenge
// from -10, which the test expects to load back as they were written.
Z9KModel RandomNetwork(std::mt19937& rng) {
    Z9KModel m;
    for (TLeitung& c : m.LeitungsNetz) {
        c.typ = std::uniform_int_distribution<int>(-2, 8)(rng);
        c.laenge = Random(rng, -10.0, 5000.0);
        c.querschnitt = Random(rng, 0.0, 50.0);
        c.spezifisch = Random(rng, 0.0, 0.1);
        c.strom = Random(rng, 0.0, 5.0); // computed values are not saved
    }
    for (TKR_XX& s : m.LautsprecherListe) {
        s.typ = std::uniform_int_distribution<int>(0, 20)(rng);
        s.gain = Random(rng, -12.0, 0.0);
        s.leistung_PA = Random(rng, 0.0, 500.0);
        s.leitsung_DSP = Random(rng, 0.0, 50.0);
        s.wirkungsgrad = Random(rng, 0.5, 1.0);
        s.ls_name = RandomName(rng);
        s.Spannung = Random(rng, 0.0, 40.0);
    }
    // In about one network in four, SoundProfil is then overwritten with a value from -5 to 9,
    // which may match neither Speech nor Music.
    m.SelectContentTypeButton(std::uniform_int_distribution<int>(0, 2)(rng));
    if (std::uniform_int_distribution<int>(0, 3)(rng) == 0) {
        m.SoundProfil = std::uniform_int_distribution<int>(-5, 9)(rng);
    }
    return m;
}

// Saving and loading gives back every input field, within the resolution of its field.
TEST(ProjectFileRoundTrip, RandomNetworks) {
    // The fixed seed makes every run draw the same 300 networks, so a failure repeats, and the
    // trace names the network that failed.
    std::mt19937 rng(20240611);
    for (int n = 0; n < 300; ++n) {
        SCOPED_TRACE("network " + std::to_string(n));
        const Z9KModel saved = RandomNetwork(rng);
        const std::string text = ProjectFileText(saved);

        Z9KModel loaded;
        loaded.ClearScreen();
        EXPECT_TRUE(LoadProjectFileFromBuffer(loaded, text, "round-trip.z9k"));

        for (int i = 0; i < kCellCount; ++i) {
            const TLeitung& a = saved.LeitungsNetz[std::size_t(i)];
            const TLeitung& b = loaded.LeitungsNetz[std::size_t(i)];
            EXPECT_EQ(b.typ, a.typ) << "cell " << i;
            // Each tolerance is half a unit of the field's stored resolution, plus 1e-12 for
            // double rounding: 0.0005 for three decimals, 0.00005 for spezifisch, and 0.005 for
            // gain. For example, laenge 123.45678 may come back as 123.457, which is 0.00022 off.
            EXPECT_NEAR(b.laenge, a.laenge, 0.0005 + 1e-12) << "cell " << i;
            EXPECT_NEAR(b.querschnitt, a.querschnitt, 0.0005 + 1e-12) << "cell " << i;
            EXPECT_NEAR(b.spezifisch, a.spezifisch, 0.00005 + 1e-12) << "cell " << i;
        }
        for (int k = 0; k < kSlotCount; ++k) {
            const TKR_XX& a = saved.LautsprecherListe[std::size_t(k)];
            const TKR_XX& b = loaded.LautsprecherListe[std::size_t(k)];
            EXPECT_EQ(b.typ, a.typ) << "slot " << k;
            EXPECT_NEAR(b.gain, a.gain, 0.005 + 1e-12) << "slot " << k;
            EXPECT_NEAR(b.leistung_PA, a.leistung_PA, 0.0005 + 1e-12) << "slot " << k;
            EXPECT_NEAR(b.leitsung_DSP, a.leitsung_DSP, 0.0005 + 1e-12) << "slot " << k;
            EXPECT_NEAR(b.wirkungsgrad, a.wirkungsgrad, 0.0005 + 1e-12) << "slot " << k;
            // The loaded name is compared with StorableName of the saved one, not the raw name,
            // since pieces such as "\x01" or "\r" are drawn.
            EXPECT_EQ(b.ls_name, StorableName(a.ls_name)) << "slot " << k;
        }
        EXPECT_EQ(loaded.SoundProfil, saved.SoundProfil);
        // The expected button is Speech or Music when SoundProfil equals one of them, and Sinus
        // for any other value. ProfilPegel must then equal ProfilPegelForTag for that button.
        const int button = saved.SoundProfil == Speech  ? Speech
                           : saved.SoundProfil == Music ? Music
                                                        : Sinus;
        EXPECT_EQ(loaded.ContentTypeButton, button);
        EXPECT_EQ(loaded.ProfilPegel, ProfilPegelForTag(button));

        // A loaded network is saved again to the same bytes.
        EXPECT_EQ(ProjectFileText(loaded), text);
    }
}

} // namespace
} // namespace z9k
