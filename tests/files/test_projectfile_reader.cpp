/*
 * Drives LoadProjectFileFromBuffer and LoadProjectFile with small XML documents built by string
 * helpers, using a ProjectFileView that logs which hooks the reader calls and in what order. Each
 * ReaderCase sets earlier state with before and derives the expected model from it with expect. It
 * then loads and compares the outcome (true, false or a ProjectFileError), the hook log, the
 * content-type fields and every cell and slot. Further tests check that hooks see finished
 * records, which number texts pass, that UTF-16 input is converted and that unreadable paths name
 * the file and the reason.
 */
#include "FileTestSupport.h"
#include "files/ProjectFile.h"
#include "model/Network.h"
#include "model/NumberFormat.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace z9k {
namespace {

// ---------------------------------------------------------------------------------------
// Small documents

std::string Cable(const std::string& index, const std::string& typ, const std::string& laenge = "0",
                  const std::string& querschnitt = "750", const std::string& spezifisch = "178",
                  const std::string& extra = "", const char* name = "DATEN") {
    // Builds a cable entry with its five children in file order. The defaults "0", "750" and "178"
    // read back as the reset cell's values, so an entry with only index and typ changes only typ,
    // as the three-entry case shows. extra becomes a sixth child, and name renames the entry
    // element.
    return std::string("<") + name + "><index>" + index + "</index><typ>" + typ + "</typ><laenge>" +
           laenge + "</laenge><querschnitt>" + querschnitt + "</querschnitt><spezifisch>" +
           spezifisch + "</spezifisch>" + extra + "</" + name + ">";
}

std::string Speaker(const std::string& index, const std::string& typ, const std::string& name,
                    const std::string& gain = "0", const std::string& pa = "20000",
                    const std::string& dsp = "5000", const std::string& wirkungsgrad = "1000",
                    const std::string& extra = "") {
    // Builds a speaker entry with seven children whose texts are scaled integers, e.g. gain "-300"
    // reads as -3.0 and leistung_PA "20000" as 20.0; extra adds an eighth child.
    return "<DATEN><index>" + index + "</index><typ>" + typ + "</typ><gain>" + gain +
           "</gain><leistung_PA>" + pa + "</leistung_PA><leitsung_DSP>" + dsp +
           "</leitsung_DSP><wirkungsgrad>" + wirkungsgrad + "</wirkungsgrad><ls_name>" + name +
           "</ls_name>" + extra + "</DATEN>";
}

// soundprofile is raw text so that cases can give bad or unusual values.
std::string Parameter(const std::string& soundprofile) {
    return "<PARAMETER><n_leitung>54</n_leitung><n_lautsprecher>6</n_lautsprecher>"
           "<soundprofile>" +
           soundprofile + "</soundprofile></PARAMETER>";
}

const std::string kDecl = "<?xml version=\"1.0\" encoding=\"utf-8\"?>";
// Profile 2 selects neither Speech nor Music, so documents using it cause no H or B hook.
const std::string kParameter = Parameter("2");

std::string Leitung(const std::string& entries) {
    return "<LEITUNG>" + entries + "</LEITUNG>";
}
std::string Lautsprecher(const std::string& entries) {
    return "<LAUTSPRECHER>" + entries + "</LAUTSPRECHER>";
}
std::string Doc(const std::string& body) {
    return kDecl + "<XML>" + body + "</XML>";
}

// ---------------------------------------------------------------------------------------
// What the reader told the window

class Recorder : public ProjectFileView {
public:
    // Holds a reference to the model being loaded, so each hook copies the record as it stands at
    // that moment; the model must outlive the recorder.
    explicit Recorder(const Z9KModel& model) : m_model(model) {}

    void ShowCell(int index) override {
        Log("C" + std::to_string(index));
        shownCells.emplace_back(index, m_model.LeitungsNetz[std::size_t(index)]);
    }
    void ShowSpeaker(int slot) override {
        Log("S" + std::to_string(slot));
        shownSlots.emplace_back(slot, m_model.LautsprecherListe[std::size_t(slot)]);
    }
    void HideResults() override { Log("H"); }
    void ShowContentTypeButton(int button) override { Log("B" + std::to_string(button)); }
    // Keeps the reason the reader gives when it stops short of a complete load.
    void LoadStopped(std::string_view reason) override {
        Log("stop");
        stopReason = reason;
    }

    std::string log;
    std::string stopReason;
    // The records as they stood when the window was asked to show them.
    std::vector<std::pair<int, TLeitung>> shownCells;
    std::vector<std::pair<int, TKR_XX>> shownSlots;

private:
    // Joins tokens with single spaces, giving logs like "C5 C6 C7" that cases compare as strings.
    void Log(const std::string& token) { log += (log.empty() ? "" : " ") + token; }
    const Z9KModel& m_model;
};

// Each speaker shown is followed by HideResults, so a full load logs an S and H pair for each of
// slots 0 to 5.
std::string AllSpeakerHooks() {
    return "S0 H S1 H S2 H S3 H S4 H S5 H";
}

// ---------------------------------------------------------------------------------------
// The table

enum class Outcome { Complete, Stopped, Error };

// Cases fill the fields by aggregate initialization in declaration order, so a case that needs
// message or more must spell out the lambdas before it.
struct ReaderCase {
    const char* name;
    std::string bytes;
    Outcome outcome;
    std::string hooks;
    // The model as the reader should leave it, worked out from the reset model.
    std::function<void(Z9KModel&)> expect = [](Z9KModel&) {};
    // State left by earlier loads, applied after the reset.
    std::function<void(Z9KModel&)> before = [](Z9KModel&) {};
    std::vector<std::string> message = {}; // parts of the error message
    std::function<void(const Recorder&)> more = [](const Recorder&) {};
};

// Entries for slots 0 to 5 with typ k + 1 and name "Model k"; ExpectSixSpeakers gives the matching
// model.
std::string SixSpeakers() {
    std::string s;
    for (int k = 0; k < kSlotCount; ++k) {
        s += Speaker(std::to_string(k), std::to_string(k + 1), "Model " + std::to_string(k));
    }
    return s;
}

void ExpectSixSpeakers(Z9KModel& m) {
    for (int k = 0; k < kSlotCount; ++k) {
        TKR_XX& s = m.LautsprecherListe[std::size_t(k)];
        s.typ = k + 1;
        s.gain = 0.0;
        s.leistung_PA = 20.0;
        s.leitsung_DSP = 5.0;
        s.wirkungsgrad = 1.0;
        s.ls_name = "Model " + std::to_string(k);
        // Every slot named in a file starts from 40 V, so the expectation sets it too.
        s.Spannung = 40.0;
    }
}

std::vector<ReaderCase> Cases() {
    std::vector<ReaderCase> cases;
    // Empty LEITUNG and LAUTSPRECHER parts; without them the load stops, as the cases missing
    // either part show.
    const std::string emptyParts = Leitung("") + Lautsprecher("");

    cases.push_back({"only the three parts, all empty: complete, nothing changes",
                     Doc(kParameter + emptyParts), Outcome::Complete, ""});
    cases.push_back({"the example file", testing::ReadBytes(Z9K_TEST_DATA_DIR "/example.z9k"),
                     Outcome::Complete,
                     [] {
                         // The example file selects Music, so the log opens with "H B1", then
                         // shows every cell in index order and then all six slots.
                         std::string h = "H B1";
                         for (int i = 0; i < kCellCount; ++i) {
                             h += " C" + std::to_string(i);
                         }
                         return h + " " + AllSpeakerHooks();
                     }(),
                     [](Z9KModel& m) {
                         m.cell(0, 0).laenge = 25.0;
                         m.cell(0, 0).querschnitt = 1.5;
                         TKR_XX& s = m.LautsprecherListe[0];
                         s.typ = 3;
                         s.gain = -3.0;
                         s.leistung_PA = 20.52;
                         s.leitsung_DSP = 7.09;
                         s.wirkungsgrad = 1.0;
                         s.ls_name = "Telvar 30";
                         // The example file names all six slots, so each one starts from 40 V, not
                         // only slot 0.
                         for (TKR_XX& slot : m.LautsprecherListe) {
                             slot.Spannung = 40.0;
                         }
                         m.SoundProfil = Music;
                         m.ContentTypeButton = Music;
                         // ProfilPegel follows the selected type: -6 for Music here, -12 for
                         // Speech.
                         m.ProfilPegel = -6.0;
                     }});

    // The content type.
    cases.push_back({"soundprofile 7: Sinus stays selected, SoundProfil keeps 7",
                     Doc(Parameter("7") + emptyParts), Outcome::Complete, "",
                     [](Z9KModel& m) { m.SoundProfil = 7; }});
    // Speech hides the results before selecting the button, giving "H B0".
    cases.push_back({"soundprofile 0 selects Speech and hides the results",
                     Doc(Parameter("0") + emptyParts), Outcome::Complete, "H B0", [](Z9KModel& m) {
                         m.SoundProfil = Speech;
                         m.ContentTypeButton = Speech;
                         m.ProfilPegel = -12.0;
                     }});
    cases.push_back({"soundprofile 1 selects Music", Doc(Parameter("1") + emptyParts),
                     Outcome::Complete, "H B1", [](Z9KModel& m) {
                         m.SoundProfil = Music;
                         m.ContentTypeButton = Music;
                         m.ProfilPegel = -6.0;
                     }});
    // Values other than 0 and 1 go into SoundProfil as read, but change no button and call no
    // hook.
    cases.push_back({"a negative soundprofile leaves Sinus selected",
                     Doc(Parameter("-3") + emptyParts), Outcome::Complete, "",
                     [](Z9KModel& m) { m.SoundProfil = -3; }});
    // before puts 7 into the model, and expected copies that state, so this shows that a missing
    // soundprofile leaves SoundProfil untouched.
    cases.push_back({"soundprofile absent: Sinus, SoundProfil of an earlier file kept",
                     Doc("<PARAMETER><n_leitung>54</n_leitung></PARAMETER>" + emptyParts),
                     Outcome::Complete, "", [](Z9KModel& m) { m.SoundProfil = 7; },
                     [](Z9KModel& m) { m.SoundProfil = 7; }});
    cases.push_back({"soundprofile 2 after an earlier file's 7", Doc(kParameter + emptyParts),
                     Outcome::Complete, "", [](Z9KModel& m) { m.SoundProfil = 2; },
                     [](Z9KModel& m) { m.SoundProfil = 7; }});
    // laenge is in millimetres: 1000 reads as 1.0 m.
    cases.push_back({"PARAMETER absent: the cables and speakers are still read",
                     Doc(Leitung(Cable("4", "0", "1000")) + Lautsprecher("")), Outcome::Complete,
                     "C4", [](Z9KModel& m) { m.LeitungsNetz[4].laenge = 1.0; }});
    // The error is thrown before LEITUNG is reached, so the log is empty and cell 0 keeps its
    // reset typ.
    cases.push_back({"a bad soundprofile ends the load before any cable",
                     Doc(Parameter("two") + Leitung(Cable("0", "1")) + Lautsprecher("")),
                     Outcome::Error,
                     "",
                     [](Z9KModel&) {},
                     [](Z9KModel&) {},
                     {"\"fixture.z9k\"", "\"soundprofile\"", "\"two\""}});

    // Cable entries.
    cases.push_back(
        {"three cable entries change only their cells",
         Doc(kParameter +
             Leitung(Cable("5", "1") + Cable("6", "0", "12345", "1500", "200") + Cable("7", "3")) +
             Lautsprecher("")),
         Outcome::Complete, "C5 C6 C7", [](Z9KModel& m) {
             m.LeitungsNetz[5].typ = 1;
             // Scaling: laenge 12345 gives 12.345 m, querschnitt 1500 gives 1.5 and spezifisch 200
             // gives 0.02, that is factors of 1000, 1000 and 10000.
             m.LeitungsNetz[6].laenge = 12.345;
             m.LeitungsNetz[6].querschnitt = 1.5;
             m.LeitungsNetz[6].spezifisch = 0.02;
             m.LeitungsNetz[7].typ = 3;
         }});
    // Reading a cell zeroes its current, resistance and voltage; cell 11 is not in the file and
    // keeps the strom of 1.0 set by before.
    cases.push_back({"a loaded cell loses its computed values",
                     Doc(Leitung(Cable("10", "0")) + Lautsprecher("")), Outcome::Complete, "C10",
                     [](Z9KModel& m) {
                         m.LeitungsNetz[10].typ = 0;
                         m.LeitungsNetz[10].strom = 0.0;
                         m.LeitungsNetz[10].widerstand = 0.0;
                         m.LeitungsNetz[10].spannung = 0.0; // cell 11 is not in the file
                     },
                     [](Z9KModel& m) {
                         m.LeitungsNetz[10].strom = 1.0;
                         m.LeitungsNetz[10].widerstand = 2.0;
                         m.LeitungsNetz[10].spannung = 3.0;
                         m.LeitungsNetz[11].strom = 1.0;
                     }});
    // Each entry is stored and shown in turn, so the log has C5 twice and the second typ remains.
    cases.push_back({"two entries with the same index: the later one wins",
                     Doc(Leitung(Cable("5", "1") + Cable("5", "3")) + Lautsprecher("")),
                     Outcome::Complete, "C5 C5", [](Z9KModel& m) { m.LeitungsNetz[5].typ = 3; }});
    // Children are found by name, not position, and the entry element's own name is ignored; the X
    // entry lists them in reverse, and it scales as 3000 to 3.0, 2000 to 2.0 and 100 to 0.01.
    cases.push_back({"entries of any name, children in any order",
                     Doc(Leitung(Cable("5", "1", "0", "750", "178", "", "KABEL") +
                                 "<X><spezifisch>100</spezifisch><querschnitt>2000</querschnitt>"
                                 "<laenge>3000</laenge><typ>0</typ><index>9</index></X>") +
                         Lautsprecher("")),
                     Outcome::Complete, "C5 C9", [](Z9KModel& m) {
                         m.LeitungsNetz[5].typ = 1;
                         m.LeitungsNetz[9] = {0, 3.0, 2.0, 0.01, 0, 0, 0, 0, 1};
                     }});
    // Cell 5 is stored and shown, and cell 6 is not stored; cell 7 and all six speakers are never
    // read. The stop reason counts entries from 1.
    cases.push_back(
        {"a sixth child, even a comment, stops the load at that entry",
         Doc(Leitung(Cable("5", "1") + Cable("6", "1", "0", "750", "178", "<!-- x -->") +
                     Cable("7", "1")) +
             Lautsprecher(SixSpeakers())),
         Outcome::Stopped,
         "C5 stop",
         [](Z9KModel& m) { m.LeitungsNetz[5].typ = 1; },
         [](Z9KModel&) {},
         {},
         [](const Recorder& r) {
             EXPECT_EQ(r.stopReason, "cable entry 2 of \"LEITUNG\" has 6 child nodes instead of 5");
         }});
    cases.push_back(
        {"a text inside an entry counts as a child node",
         Doc(Leitung(Cable("5", "1") + "<DATEN>x<index>6</index><typ>1</typ><laenge>0</laenge>"
                                       "<querschnitt>750</querschnitt><spezifisch>178</spezifisch>"
                                       "</DATEN>") +
             Lautsprecher("")),
         Outcome::Stopped, "C5 stop", [](Z9KModel& m) { m.LeitungsNetz[5].typ = 1; }});
    // The text "stray" is taken as the first entry, and having no children it stops the load
    // before cell 5 is read.
    cases.push_back({"a text before the first cable entry is an entry without children",
                     Doc(Leitung("stray" + Cable("5", "1")) + Lautsprecher("")), Outcome::Stopped,
                     "stop"});
    cases.push_back({"a text before the first speaker entry stops there",
                     Doc(Leitung("") + Lautsprecher("stray" + Speaker("0", "1", "A"))),
                     Outcome::Stopped, "stop"});
    // Whitespace-only text, including CR LF, LF, tab and space between children, is skipped when
    // child nodes are counted.
    cases.push_back({"blank text between elements is not a child",
                     Doc("\r\n  " + kParameter +
                         "\r\n  <LEITUNG>\r\n    <DATEN>\r\n      <index>2</index>"
                         "\n<typ>1</typ>\t<laenge>0</laenge> <querschnitt>750</querschnitt>"
                         "<spezifisch>178</spezifisch>\r\n    </DATEN>\r\n  </LEITUNG>\r\n"
                         "  <LAUTSPRECHER>\r\n  </LAUTSPRECHER>\r\n"),
                     Outcome::Complete, "C2", [](Z9KModel& m) { m.LeitungsNetz[2].typ = 1; }});
    cases.push_back({"a LEITUNG without children goes on with the speakers",
                     Doc(kParameter + "<LEITUNG/>" + Lautsprecher(SixSpeakers())),
                     Outcome::Complete, AllSpeakerHooks(), ExpectSixSpeakers});
    // Without LEITUNG the reader stops at once and never reaches LAUTSPRECHER, so no speaker hook
    // runs.
    cases.push_back({"no LEITUNG: stop, the speakers are not read",
                     Doc(kParameter + Lautsprecher(SixSpeakers())), Outcome::Stopped, "stop"});
    // An out-of-range index stops the load, and the entry for cell 0 after it is never read.
    cases.push_back({"cell index 54 touches no cell and stops",
                     Doc(Leitung(Cable("54", "1") + Cable("0", "1")) + Lautsprecher("")),
                     Outcome::Stopped, "stop"});
    cases.push_back({"cell index -1 touches no cell and stops",
                     Doc(Leitung(Cable("-1", "1")) + Lautsprecher("")), Outcome::Stopped, "stop"});
    // <Index> is not <index>, so the entry lacks a required child.
    cases.push_back(
        {"element names are compared case-sensitively",
         Doc(Leitung("<DATEN><Index>3</Index><typ>1</typ><laenge>0</laenge>"
                     "<querschnitt>750</querschnitt><spezifisch>178</spezifisch></DATEN>") +
             Lautsprecher("")),
         Outcome::Stopped, "stop"});
    // typ, laenge and querschnitt are stored as they are read, before the missing spezifisch is
    // noticed; no C3 hook runs for the incomplete record.
    cases.push_back(
        {"a missing field keeps the fields before it but shows nothing",
         Doc(Leitung("<DATEN><index>3</index><typ>1</typ><laenge>4000</laenge>"
                     "<querschnitt>2000</querschnitt><Spezifisch>178</Spezifisch></DATEN>") +
             Lautsprecher("")),
         Outcome::Stopped,
         "stop",
         [](Z9KModel& m) {
             m.LeitungsNetz[3].typ = 1;
             m.LeitungsNetz[3].laenge = 4.0;
             m.LeitungsNetz[3].querschnitt = 2.0;
         },
         [](Z9KModel&) {},
         {},
         [](const Recorder& r) {
             EXPECT_EQ(r.stopReason, "cable entry 1 of \"LEITUNG\" has no element \"spezifisch\"");
         }});
    cases.push_back({"kind 7 is stored and shown as it is",
                     Doc(Leitung(Cable("12", "7", "5000")) + Lautsprecher("")), Outcome::Complete,
                     "C12", [](Z9KModel& m) {
                         m.LeitungsNetz[12].typ = 7;
                         m.LeitungsNetz[12].laenge = 5.0;
                     }});
    // The model keeps 12.6 exactly; only the label text rounds to whole metres.
    cases.push_back({"12600 mm reads as 12.6 m and is shown as 13 m",
                     Doc(Leitung(Cable("1", "0", "12600")) + Lautsprecher("")),
                     Outcome::Complete,
                     "C1",
                     [](Z9KModel& m) { m.LeitungsNetz[1].laenge = 12.6; },
                     [](Z9KModel&) {},
                     {},
                     [](const Recorder& r) {
                         ASSERT_EQ(r.shownCells.size(), 1u);
                         EXPECT_EQ(LengthLabelText(r.shownCells[0].second.laenge), "13 m");
                     }});

    // Speaker entries.
    cases.push_back(
        {"every slot named in the file starts from 40 V, the others keep theirs",
         Doc(Leitung("") + Lautsprecher(Speaker("1", "2", "A") + Speaker("4", "0", "B"))),
         Outcome::Complete, "S1 H S4 H",
         [](Z9KModel& m) {
             m.LautsprecherListe[1] = {2, 0.0, 20.0, 5.0, 1.0, 40.0, 0.0, 0.0, "A"};
             m.LautsprecherListe[4] = {0, 0.0, 20.0, 5.0, 1.0, 40.0, 0.0, 0.0, "B"};
         },
         [](Z9KModel& m) {
             for (TKR_XX& s : m.LautsprecherListe) {
                 s.Spannung = 33.0;
                 s.Strom = 1.5;
                 s.Leistung = 7.0;
             }
         }});
    // Negative typ, negative DSP power and zero efficiency are stored without a check: -450 gives
    // -4.5, 123456 gives 123.456 and -1 gives -0.001, while &amp; becomes &.
    cases.push_back(
        {"the speaker's fields are taken from the file unchanged",
         Doc(Leitung("") +
             Lautsprecher(Speaker("0", "-9", "Own &amp; odd", "-450", "123456", "-1", "0"))),
         Outcome::Complete, "S0 H", [](Z9KModel& m) {
             m.LautsprecherListe[0] = {-9, -4.5, 123.456, -0.001, 0.0, 40.0, 0.0, 0.0, "Own & odd"};
         }});
    // A name is the element's text as XML decodes it: CDATA is unwrapped, blank and empty texts
    // are kept, and &#13;&#10;&#x9; give CR, LF and tab.
    cases.push_back(
        {"names: CDATA, blanks only, empty, UTF-8 and character references",
         Doc(Leitung("") +
             Lautsprecher(Speaker("0", "1", "<![CDATA[a<b]]>") + Speaker("1", "1", "  ") +
                          Speaker("2", "1", "") + Speaker("3", "1", "Gr\u00f6\u00dfe") +
                          Speaker("4", "1", "x&#13;&#10;y&#x9;"))),
         Outcome::Complete, "S0 H S1 H S2 H S3 H S4 H", [](Z9KModel& m) {
             const char* names[] = {"a<b", "  ", "", "Gr\u00f6\u00dfe", "x\r\ny\t"};
             for (int k = 0; k < 5; ++k) {
                 m.LautsprecherListe[std::size_t(k)] = {1,    0.0, 20.0, 5.0,     1.0,
                                                        40.0, 0.0, 0.0,  names[k]};
             }
         }});
    // Cables read before the missing part stay stored and shown; the result is false, not an
    // error.
    cases.push_back({"no LAUTSPRECHER: the cables are read, the load is not complete",
                     Doc(kParameter + Leitung(Cable("0", "1"))), Outcome::Stopped, "C0 stop",
                     [](Z9KModel& m) { m.LeitungsNetz[0].typ = 1; }});
    // The comment makes seven child nodes, but none of them is ls_name, so the load stops at slot
    // 2. Its typ and four scaled values are stored (gain -100 gives -1.0, wirkungsgrad 500 gives
    // 0.5), and slot 3 is never read.
    cases.push_back(
        {"a comment counts as one of a speaker's seven child nodes",
         Doc(Leitung("") + Lautsprecher("<DATEN><index>2</index><typ>4</typ><gain>-100</gain>"
                                        "<leistung_PA>1000</leistung_PA><leitsung_DSP>2000"
                                        "</leitsung_DSP><wirkungsgrad>500</wirkungsgrad>"
                                        "<!--ls_name--></DATEN>" +
                                        Speaker("3", "1", "never read"))),
         Outcome::Stopped, "stop", [](Z9KModel& m) {
             m.LautsprecherListe[2] = {4, -1.0, 1.0, 2.0, 0.5, 40.0, 0.0, 0.0, "Without a Speaker"};
         }});
    // Slot 0 is complete and shown before slot 1's eighth child stops the load.
    cases.push_back({"an eighth child, a processing instruction, stops at the speaker",
                     Doc(Leitung("") +
                         Lautsprecher(Speaker("0", "1", "A") +
                                      Speaker("1", "1", "B", "0", "0", "0", "1000", "<?note x?>"))),
                     Outcome::Stopped, "S0 H stop", [](Z9KModel& m) {
                         m.LautsprecherListe[0] = {1, 0.0, 20.0, 5.0, 1.0, 40.0, 0.0, 0.0, "A"};
                     }});
    cases.push_back({"slot index 6 touches no slot and stops",
                     Doc(Leitung("") + Lautsprecher(Speaker("6", "1", "A"))), Outcome::Stopped,
                     "stop"});

    // The root.
    cases.push_back({"no root \"XML\": stop", kDecl + "<xml>" + kParameter + emptyParts + "</xml>",
                     Outcome::Stopped, "stop"});
    // The declaration "<?xml" is not an element, and the root "Xml" does not match.
    cases.push_back({"the declaration is never taken for the root",
                     kDecl + "<Xml>" + kParameter + emptyParts + "</Xml>", Outcome::Stopped,
                     "stop"});
    // A UTF-8 byte order mark, line breaks, comments and processing instructions around the root
    // do not disturb the load.
    cases.push_back({"comments and instructions around the root, byte order mark, CR LF",
                     "\xEF\xBB\xBF" + kDecl + "\r\n<!-- c -->\r\n<?pi x?>\r\n<XML>" +
                         Leitung(Cable("0", "1")) + Lautsprecher("") + "</XML>\r\n<!-- end -->",
                     Outcome::Complete, "C0", [](Z9KModel& m) { m.LeitungsNetz[0].typ = 1; }});

    // Errors that end the load; what was stored before stays.
    cases.push_back(
        {"a scaled value beyond 32 bits is a conversion error",
         Doc(Leitung(Cable("0", "1") + Cable("9", "0", "3000000000")) + Lautsprecher("")),
         Outcome::Error,
         "C0",
         [](Z9KModel& m) {
             m.LeitungsNetz[0].typ = 1;
             m.LeitungsNetz[9].typ = 0; // stored before "laenge"
         },
         [](Z9KModel&) {},
         {"\"fixture.z9k\"", "\"laenge\"", "cable entry 2 of \"LEITUNG\"", "\"3000000000\"",
          "(line 1)"}});
    // <typ/> has no text child, and the message says "no text" instead of quoting an empty string.
    cases.push_back({"an empty \"typ\" is a conversion error",
                     Doc(Leitung("<DATEN><index>3</index><typ/><laenge>0</laenge><querschnitt>"
                                 "750</querschnitt><spezifisch>178</spezifisch></DATEN>") +
                         Lautsprecher("")),
                     Outcome::Error,
                     "",
                     [](Z9KModel&) {},
                     [](Z9KModel&) {},
                     {"\"fixture.z9k\"", "\"typ\"", "no text"}});
    // "5<b/>" gives typ a text and an element, but a number must be exactly one text node.
    cases.push_back({"a number with more than one text is an error",
                     Doc(Leitung(Cable("3", "5<b/>")) + Lautsprecher("")),
                     Outcome::Error,
                     "",
                     [](Z9KModel& m) { (void)m; },
                     [](Z9KModel&) {},
                     {"\"fixture.z9k\"", "\"typ\"", "more than a single text"}});
    cases.push_back({"a comment before the number is an error",
                     Doc(Leitung(Cable("3", "<!--c-->5")) + Lautsprecher("")),
                     Outcome::Error,
                     "",
                     [](Z9KModel&) {},
                     [](Z9KModel&) {},
                     {"\"typ\"", "more than a single text"}});
    // A CDATA section counts as the single text node, so "4" is read normally.
    cases.push_back({"a CDATA section is a text like any other",
                     Doc(Leitung(Cable("3", "<![CDATA[4]]>")) + Lautsprecher("")),
                     Outcome::Complete, "C3", [](Z9KModel& m) { m.LeitungsNetz[3].typ = 4; }});
    // The comment splits the name into two texts. Slot 0's numbers, read before the name, are
    // stored, and its name is the one the expectation gives, neither "A" nor "B".
    cases.push_back({"a name with a comment inside is an error",
                     Doc(Leitung("") + Lautsprecher(Speaker("0", "1", "A<!--c-->B"))),
                     Outcome::Error,
                     "",
                     [](Z9KModel& m) {
                         m.LautsprecherListe[0] = {
                             1, 0.0, 20.0, 5.0, 1.0, 40.0, 0.0, 0.0, "Without a Speaker"};
                     },
                     [](Z9KModel&) {},
                     {"\"ls_name\"", "more than a single text"}});
    // The mismatched end tag on the fourth line is reported with its line and column.
    cases.push_back({"not well-formed XML names the line and column",
                     kDecl + "\r\n<XML>\r\n  <LEITUNG>\r\n  </LEITUNK>\r\n</XML>\r\n",
                     Outcome::Error,
                     "",
                     [](Z9KModel&) {},
                     [](Z9KModel&) {},
                     {"\"fixture.z9k\"", "not well-formed", "line 4, column"}});
    cases.push_back({"two root elements are not well-formed",
                     Doc(emptyParts) + "<XML/>",
                     Outcome::Error,
                     "",
                     [](Z9KModel&) {},
                     [](Z9KModel&) {},
                     {"not well-formed", "more than one root"}});
    cases.push_back({"text outside the root element is not well-formed",
                     Doc(emptyParts) + "\r\ntrailing words",
                     Outcome::Error,
                     "",
                     [](Z9KModel&) {},
                     [](Z9KModel&) {},
                     {"not well-formed", "text outside the root"}});
    cases.push_back({"a declaration after the root is not well-formed",
                     "<XML>" + emptyParts + "</XML>" + kDecl,
                     Outcome::Error,
                     "",
                     [](Z9KModel&) {},
                     [](Z9KModel&) {},
                     {"not well-formed", "declaration"}});
    // An empty buffer has no root element and is refused as not well-formed.
    cases.push_back({"an empty file is not well-formed",
                     "",
                     Outcome::Error,
                     "",
                     [](Z9KModel&) {},
                     [](Z9KModel&) {},
                     {"not well-formed"}});
    return cases;
}

// Runs every case on a fresh model and compares the outcome, hook log, content-type fields and
// every cell and slot; WorstCase is not compared.
TEST(ProjectFileReader, Fixtures) {
    for (const ReaderCase& c : Cases()) {
        SCOPED_TRACE(c.name);
        Z9KModel model;
        // before runs first and expected is copied afterwards, so expect states only what the load
        // itself changes.
        c.before(model);
        Z9KModel expected = model;
        c.expect(expected);
        Recorder recorder(model);

        // Stays empty when the load throws, which tells the three outcomes apart: true, false, or
        // no value with a message.
        std::optional<bool> complete;
        std::string message;
        try {
            complete = LoadProjectFileFromBuffer(model, c.bytes, "fixture.z9k", &recorder);
        } catch (const ProjectFileError& e) {
            message = e.what();
        }

        switch (c.outcome) {
        case Outcome::Complete:
            // The message is streamed so that an unexpected error shows its text in the failure.
            EXPECT_EQ(complete, std::optional(true)) << message;
            break;
        case Outcome::Stopped:
            EXPECT_EQ(complete, std::optional(false)) << message;
            break;
        case Outcome::Error:
            EXPECT_FALSE(complete.has_value());
            for (const std::string& part : c.message) {
                EXPECT_NE(message.find(part), std::string::npos) << message << "\nlacks " << part;
            }
            break;
        }
        EXPECT_EQ(recorder.log, c.hooks);
        EXPECT_EQ(model.SoundProfil, expected.SoundProfil);
        EXPECT_EQ(model.ProfilPegel, expected.ProfilPegel);
        EXPECT_EQ(model.ContentTypeButton, expected.ContentTypeButton);
        for (int i = 0; i < kCellCount; ++i) {
            EXPECT_EQ(model.LeitungsNetz[std::size_t(i)], expected.LeitungsNetz[std::size_t(i)])
                << "cell " << i;
        }
        for (int k = 0; k < kSlotCount; ++k) {
            EXPECT_EQ(model.LautsprecherListe[std::size_t(k)],
                      expected.LautsprecherListe[std::size_t(k)])
                << "slot " << k;
        }
        // Extra checks of the recorder, such as the stop reason, run last.
        c.more(recorder);
    }
}

// The hooks see the record complete: a cell after its fifth value, a slot after its name.
TEST(ProjectFileReader, HooksSeeTheCompleteRecord) {
    Z9KModel model;
    Recorder recorder(model);
    ASSERT_TRUE(LoadProjectFileFromBuffer(model,
                                          Doc(Leitung(Cable("8", "0", "1500", "2500", "200")) +
                                              Lautsprecher(Speaker("5", "3", "Last", "-300"))),
                                          "fixture.z9k", &recorder));
    ASSERT_EQ(recorder.shownCells.size(), 1u);
    EXPECT_EQ(recorder.shownCells[0].first, 8);
    // The copies the hooks took equal the final records, so each hook runs only after the last
    // field of its entry is stored: spezifisch 200 gives 0.02 and gain -300 gives -3.0.
    EXPECT_EQ(recorder.shownCells[0].second, model.LeitungsNetz[8]);
    EXPECT_EQ(recorder.shownCells[0].second.spezifisch, 0.02);
    ASSERT_EQ(recorder.shownSlots.size(), 1u);
    EXPECT_EQ(recorder.shownSlots[0].first, 5);
    EXPECT_EQ(recorder.shownSlots[0].second.ls_name, "Last");
    EXPECT_EQ(recorder.shownSlots[0].second.gain, -3.0);
}

// What a number text may look like: an optional sign and decimal digits, blanks around
// them, a 32-bit value. Everything else ends the load naming the text.
TEST(ProjectFileReader, NumberTexts) {
    // Each text is tried as the typ of cell 30, and std::nullopt marks texts that must throw.
    // Leading zeros of any length pass, because the value must fit in 32 bits, not the digit
    // count.
    const std::pair<const char*, std::optional<std::int32_t>> cases[] = {
        {"0", 0},
        {"-0", 0},
        {"+17", 17},
        {" 42\r\n", 42},
        {"\t-5 ", -5},
        {"007", 7},
        {"2147483647", 2147483647},
        {"-2147483648", INT32_MIN},
        {"00000000000000000000001", 1},
        {"", std::nullopt},
        {"   ", std::nullopt},
        {"-", std::nullopt},
        {"+-1", std::nullopt},
        {"2147483648", std::nullopt},
        {"-2147483649", std::nullopt},
        {"99999999999999999999999", std::nullopt},
        {"1.5", std::nullopt},
        {"1,5", std::nullopt},
        {"1e3", std::nullopt},
        {"0x10", std::nullopt},
        {"1 000", std::nullopt},
        {"12a", std::nullopt},
        {"\xd9\xa1", std::nullopt}, // an Arabic-Indic digit one
    };
    for (const auto& [text, value] : cases) {
        SCOPED_TRACE(std::string("\"") + text + "\"");
        Z9KModel model;
        try {
            EXPECT_TRUE(LoadProjectFileFromBuffer(
                model, Doc(Leitung(Cable("30", text)) + Lautsprecher("")), "n.z9k"));
            ASSERT_TRUE(value.has_value()) << "accepted";
            EXPECT_EQ(model.LeitungsNetz[30].typ, *value);
        } catch (const ProjectFileError& e) {
            EXPECT_FALSE(value.has_value()) << e.what();
            const std::string message = e.what();
            // An empty text is reported as "no text"; any other text is quoted as given, blanks
            // included.
            const std::string shown = *text == '\0' ? "no text" : std::string("\"") + text + "\"";
            EXPECT_NE(message.find(shown), std::string::npos) << message;
        }
    }
}

// A file in another encoding is converted; the names arrive as UTF-8.
TEST(ProjectFileReader, Utf16FileWithByteOrderMark) {
    // The declaration says utf-16 and the bytes built below are UTF-16LE, so the reader must
    // decode them before it reads the name.
    const std::string utf8 = "<?xml version=\"1.0\" encoding=\"utf-16\"?>"
                             "<XML>" +
                             Leitung("") + Lautsprecher(Speaker("0", "1", "Gr\u00f6\u00dfe")) +
                             "</XML>";
    // FF FE marks little-endian UTF-16; each code unit here fits in one byte, so a zero byte
    // follows each.
    std::string utf16 = "\xFF\xFE";
    for (std::size_t i = 0; i < utf8.size(); ++i) {
        const auto c = static_cast<unsigned char>(utf8[i]);
        // A two-byte UTF-8 sequence with lead C3 encodes the second byte + 0x40, so C3 B6 gives
        // 0xF6.
        if (c == 0xC3) { // the two letters above: U+00F6, U+00DF
            utf16 += char(0x40 + static_cast<unsigned char>(utf8[++i]));
        } else {
            utf16 += char(c);
        }
        utf16 += '\0';
    }
    Z9KModel model;
    ASSERT_TRUE(LoadProjectFileFromBuffer(model, utf16, "utf16.z9k"));
    EXPECT_EQ(model.LautsprecherListe[0].ls_name, "Gr\u00f6\u00dfe");
}

// LoadProjectFile refuses a missing path, a directory and a too-large file. Each message names the
// path in quotes and gives the reason, and the cells stay as reset.
TEST(ProjectFileReader, FilesThatCannotBeReadNameFileAndReason) {
    testing::TempDir dir;
    // A sparse file: far larger than any project file, without using the disk.
    std::filesystem::path huge = dir / "huge.z9k";
    testing::WriteBytes(huge, "<XML>");
    // One byte past kMaxProjectFileSize, which the expected message gives as 64 MiB, so the size
    // check alone must refuse it.
    std::filesystem::resize_file(huge, kMaxProjectFileSize + 1);

    const std::pair<std::filesystem::path, const char*> cases[] = {
        {dir / "missing.z9k", "No such file or directory"},
        {dir.path(), "Is a directory"},
        {huge, "larger than 64 MiB"},
    };
    for (const auto& [path, reason] : cases) {
        SCOPED_TRACE(reason);
        Z9KModel model;
        try {
            LoadProjectFile(model, path);
            ADD_FAILURE() << "no error for " << path;
        } catch (const ProjectFileError& e) {
            const std::string message = e.what();
            EXPECT_NE(message.find("\"" + path.string() + "\""), std::string::npos) << message;
            EXPECT_NE(message.find(reason), std::string::npos) << message;
        }
        EXPECT_EQ(model.LeitungsNetz, Z9KModel{}.LeitungsNetz);
    }
}

} // namespace
} // namespace z9k
