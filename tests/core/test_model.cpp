/*
 * Checks the start state of Z9KModel, how a cell index maps to a row and column on a grid nine
 * cells wide, the tile name for each cell type, content-type selection, and ClearScreen. Each test
 * builds its own model. The ClearScreen tests compare against a freshly built model, so the start
 * state asserted first is also what ClearScreen has to restore, with ProjektDatei as the one field
 * it keeps.
 */
#include "model/Definitionen.h"
#include "model/Network.h"

#include <gtest/gtest.h>

namespace z9k {
namespace {

TEST(Model, StartState) {
    Z9KModel m;
    // Cell i sits at row i / 9 and column i % 9; for example, i = 20 is row 2, column 2. Only row
    // 0 starts as a horizontal line, and every other cell starts as Leer.
    for (int i = 0; i < kCellCount; ++i) {
        const TLeitung& c = m.LeitungsNetz[std::size_t(i)];
        SCOPED_TRACE(i);
        EXPECT_EQ(c.zeile, i / 9);
        EXPECT_EQ(c.spalte, i % 9);
        EXPECT_EQ(c.typ, c.zeile == 0 ? Leitung_Horizontal : Leer);
        EXPECT_EQ(c.laenge, 0.0);
        EXPECT_EQ(c.querschnitt, 0.75);
        EXPECT_EQ(c.spezifisch, 0.0178);
        EXPECT_EQ(c.strom, 0.0);
        EXPECT_EQ(c.widerstand, 0.0);
        EXPECT_EQ(c.spannung, 0.0);
    }
    // Every loudspeaker slot starts with the same values, and wirkungsgrad 0.83 is the only one
    // that is not zero.
    for (const TKR_XX& s : m.LautsprecherListe) {
        EXPECT_EQ(s.typ, 0);
        EXPECT_EQ(s.gain, 0.0);
        EXPECT_EQ(s.leistung_PA, 0.0);
        EXPECT_EQ(s.leitsung_DSP, 0.0);
        EXPECT_EQ(s.wirkungsgrad, 0.83);
        EXPECT_EQ(s.Spannung, 0.0);
        EXPECT_EQ(s.Strom, 0.0);
        EXPECT_EQ(s.Leistung, 0.0);
        EXPECT_EQ(s.ls_name, "Without a Speaker");
    }
    EXPECT_EQ(m.SoundProfil, 2);
    EXPECT_EQ(m.ProfilPegel, 0.0);
    EXPECT_EQ(m.ContentTypeButton, 2);
    EXPECT_TRUE(m.ProjektDatei.empty());
}

TEST(Model, CellIndexAndPosition) {
    // The index is row * 9 + column: CellIndex(5, 8) = 45 + 8 = 53, and index 9 gives row 1,
    // column 0.
    EXPECT_EQ(CellRow(9), 1);
    EXPECT_EQ(CellColumn(9), 0);
    EXPECT_EQ(CellRow(53), 5);
    EXPECT_EQ(CellColumn(53), 8);
    EXPECT_EQ(CellIndex(5, 8), 53);
    Z9KModel m;
    // Comparing addresses shows that cell() returns a reference into LeitungsNetz rather than a
    // copy.
    EXPECT_EQ(&m.cell(1, 0), &m.LeitungsNetz[9]);
}

TEST(Model, TileNameForType) {
    // Types 0 to 5 name their own tiles, except 2, which names PNG_Leer. The values 6, -1 and
    // INT32_MIN lie outside that range and also give PNG_Leer, so the lookup is checked at both
    // ends.
    const std::pair<int, const char*> cases[] = {{0, "PNG_Leitung_Horizontal"},
                                                 {1, "PNG_Abzweigung_Vertikal"},
                                                 {2, "PNG_Leer"},
                                                 {3, "PNG_Abzweigung_Horizontal"},
                                                 {4, "PNG_Knick_Rechts"},
                                                 {5, "PNG_Leitung_Vertikal"},
                                                 {6, "PNG_Leer"},
                                                 {-1, "PNG_Leer"},
                                                 {INT32_MIN, "PNG_Leer"}};
    for (auto [kind, name] : cases) {
        EXPECT_EQ(TileNameForType(kind), name) << kind;
    }
}

TEST(Model, ContentTypeSelection) {
    Z9KModel m;
    // The bool result reports whether the selection changed. Speech sets level -12 and profile 0,
    // and Music sets -6 and 1.
    EXPECT_TRUE(m.SelectContentTypeButton(Speech));
    EXPECT_EQ(m.ProfilPegel, -12.0);
    EXPECT_EQ(m.SoundProfil, 0);
    EXPECT_TRUE(m.SelectContentTypeButton(Music));
    EXPECT_EQ(m.ProfilPegel, -6.0);
    EXPECT_EQ(m.SoundProfil, 1);
    // Selecting the button that is selected already runs nothing.
    m.SoundProfil = 7;
    EXPECT_FALSE(m.SelectContentTypeButton(Music));
    EXPECT_EQ(m.SoundProfil, 7);
    // Any tag but 0 and 1 has the sine level.
    m.SelectContentType(9);
    // SelectContentType takes the tag as SoundProfil directly, so 9 is stored unchanged.
    EXPECT_EQ(m.ProfilPegel, 0.0);
    EXPECT_EQ(m.SoundProfil, 9);
}

TEST(Model, ClearScreenRestoresStartValuesButKeepsProjectFile) {
    Z9KModel m;
    m.ProjektDatei = "/home/user/hall.z9k";
    // Every field of one cell differs from its start value, so any field that ClearScreen missed
    // would show in the array comparison below.
    m.cell(2, 3) = TLeitung{Knick_Rechts, 25.0, 1.5, 0.02, 1.0, 2.0, 3.0, 3, 2};
    m.LautsprecherListe[4].typ = 3;
    m.LautsprecherListe[4].wirkungsgrad = 1.0;
    m.LautsprecherListe[4].ls_name = "Telvar 30";
    m.SelectContentTypeButton(Speech);

    m.ClearScreen();

    EXPECT_EQ(m.ProjektDatei, "/home/user/hall.z9k");
    const Z9KModel fresh;
    // Whole arrays are compared, which relies on operator== for TLeitung and TKR_XX.
    EXPECT_EQ(m.LeitungsNetz, fresh.LeitungsNetz);
    EXPECT_EQ(m.LautsprecherListe, fresh.LautsprecherListe);
    EXPECT_EQ(m.LautsprecherListe[4].wirkungsgrad, 0.83);
    EXPECT_EQ(m.SoundProfil, 2);
    EXPECT_EQ(m.ProfilPegel, 0.0);
    EXPECT_EQ(m.ContentTypeButton, 2);
}

TEST(Model, ClearScreenWithSinusSelectedKeepsAStoredSoundProfil) {
    // A loaded file may leave SoundProfil 7 with Sinus selected; the reset then finds
    // Sinus selected already and changes nothing of the content type.
    Z9KModel m;
    m.SoundProfil = 7;
    m.ClearScreen();
    EXPECT_EQ(m.SoundProfil, 7);
    // The level keeps its start value 0.0 because the selection is not run again.
    EXPECT_EQ(m.ProfilPegel, 0.0);
}

} // namespace
} // namespace z9k
