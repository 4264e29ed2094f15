#pragma once

#include "core/live_objects.h"
#include "core/wide_string.h"
#include "login/creation_widgets.h"
#include "ui/gump.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

class Button;
class CPanelChoiceGump;
class HtmlView;
class HueControl;
class InputControl;
class MaskedInputControl;
class PacketWriter;
struct ProfessionEntry;

// The record the create request sends; the three creation pages fill it.
struct CharacterCreationData {
    uint8_t str = 0, dex = 0, intel = 0;
    uint8_t skill1 = 0, skill2 = 0, skill3 = 0;
    uint8_t value1 = 0, value2 = 0, value3 = 0;
    int32_t professionId = 0;
    uint8_t gender = 0;
    uint16_t skinHue = 0, hairHue = 0, facialHairHue = 0, shirtHue = 0, pantsHue = 0;
    uint16_t hairGraphic = 0, facialHairGraphic = 0;
    uint8_t startCity = 0xFF;
    int32_t slot = 0;
    char name[30] = {};
    // Not sent: the custom profession is being edited on the profession page.
    bool CustomProfessionChosen = false;
};

CharacterCreationData& TheCharacterCreationData();

// Whether the skill chooser offers a skill, by the account's features.
bool IsSkillOfferedAtCreation(int32_t skill);
// The description of a starting city from the "citytext" table; empty when there is none.
std::u16string GetCityDescriptionText(int32_t city);
// The create request from the record, its name cut to the field.
void BuildCreateRequest(PacketWriter& packet, const CharacterCreationData& data, uint8_t serverId,
                        uint32_t loginCount, uint16_t facetMask);

class ProfessionGump;

// One profession (or the custom one, without an entry) on the profession page.
class ProfessionButton : public Gump {
  public:
    ProfessionButton(ProfessionEntry* entry, ProfessionGump* page);

    ProfessionEntry* Entry() const { return entry_; }
    void Redraw();

    WideString GetTooltipText(int32_t x, int32_t y) override;
    bool HitTest(int32_t x, int32_t y) const override;
    void OnLButtonDown(int32_t x, int32_t y) override;
    void OnLButtonUp(int32_t x, int32_t y) override;

  private:
    ProfessionEntry* entry_ = nullptr;
    ProfessionGump* page_ = nullptr;
    bool pressed_ = false;
};

// The first page of character creation: the profession tree, or the stats and skills of one
// profession.
class ProfessionGump : public Gump, public NotifyTarget {
  public:
    ProfessionGump();
    ~ProfessionGump() override;

    static void OnNext(Gump* page);
    static void OnBack(Gump* page);

    void ShowLevel(ProfessionEntry* entry);
    void OnProfessionButton(ProfessionButton* button);
    void OnNotify(int32_t id) override;
    void CommitToCreationData();
    void Redraw();

    const std::vector<ProfessionButton*>& Buttons() const { return buttons_; }
    SliderGump* StatSlider(int32_t i) const { return statSliders_[static_cast<size_t>(i)]; }
    SliderGump* SkillSlider(int32_t i) const { return skillSliders_[static_cast<size_t>(i)]; }
    MaskedInputControl* SkillField(int32_t i) const { return skillFields_[static_cast<size_t>(i)]; }
    SkillChoiceGump* SkillChooser() const { return chooser_; }
    int32_t ChosenSkill(int32_t i) const { return chosen_[static_cast<size_t>(i)]; }
    int32_t ProfessionId() const { return professionId_; }
    bool StatsVisible() const { return statsVisible_; }
    ProfessionEntry* Current() const { return current_; }

    bool HitTest(int32_t x, int32_t y) const override;
    void OnLButtonDown(int32_t x, int32_t y) override;
    void OnLButtonUp(int32_t x, int32_t y) override;
    bool UsesGameAreaOffset() const override { return true; }
    bool IsClosedByCloseAll() const override { return false; }

  protected:
    void OnClosing() override;

  private:
    void AddProfessionButton(ProfessionEntry* entry);
    void DeleteButtons();
    void ShowSliders(bool shown);

    SkillChoiceGump* chooser_ = nullptr;
    int32_t pending_ = 0;
    std::array<MaskedInputControl*, 3> skillFields_{};
    std::unique_ptr<SliderGroup> statsGroup_;
    std::array<SliderGump*, 3> statSliders_{};
    std::unique_ptr<SliderGroup> skillsGroup_;
    std::array<SliderGump*, 3> skillSliders_{};
    std::array<int32_t, 3> chosen_{};
    // The skills picked for the custom profession (NoSkill where none was), kept while the player
    // looks at the ready-made professions, so that coming back to it finds them still chosen.
    static constexpr int32_t NoSkill = -1;
    std::array<int32_t, 3> customSkills_{NoSkill, NoSkill, NoSkill};
    int32_t professionId_ = 0;
    bool statsVisible_ = false;
    ProfessionEntry* current_ = nullptr;
    std::vector<ProfessionButton*> buttons_;
};

struct HairStyleEntry {
    const char* name;
    uint16_t graphic;
    int32_t maleArt;
    int32_t femaleArt;
};
inline constexpr std::array<HairStyleEntry, 11> HairStyles = {{
    {"NONE", 0, 0, 0},
    {"Short", 8251, 1875, 1847},
    {"Long", 8252, 1876, 1842},
    {"Pony Tail", 8253, 1879, 1845},
    {"Mohawk", 8260, 1877, 1843},
    {"Pageboy", 8261, 1871, 1844},
    {"Topknot", 8266, 1874, 1840},
    {"Curly", 8263, 1873, 1839},
    {"Receding", 8264, 1880, 1846},
    {"2 Tails", 8265, 1870, 1836},
    {"Buns", 8262, 1841, 1841},
}};
struct FacialHairStyleEntry {
    const char* name;
    uint16_t graphic;
    int32_t art;
};
inline constexpr std::array<FacialHairStyleEntry, 8> FacialHairStyles = {{
    {"NONE", 0, 0},
    {"Goatee", 8256, 1881},
    {"Long beard", 8254, 1883},
    {"Short beard", 8255, 1885},
    {"Moustache", 8257, 1884},
    {"Short beard/moustache", 8267, 1886},
    {"Long beard/moustache", 8268, 1882},
    {"Vandyke", 8269, 1887},
}};

// The second page: name, gender, hair and the colours, with a preview of the character.
class CharCreationGump : public Gump {
  public:
    static constexpr GumpKind kKind = GumpKind::CharCreationGump;
    static constexpr int32_t NameLength = 16;
    enum Colour { Skin, Shirt, Pants, Skirt, Hair, FacialHair, ColourCount };
    enum Panel { HairPanel, FacialHairPanel, SkinPanel, ShirtPanel, PantsPanel, PanelCount };

    CharCreationGump();
    ~CharCreationGump() override;

    static void OnNext(Gump* page);
    static void OnBack(Gump* page);
    static void ToggleGender(Gump* page);

    InputControl* NameEntry() const { return name_; }
    MaskedInputControl* HairField() const { return hairField_; }
    MaskedInputControl* FacialHairField() const { return facialHairField_; }
    CPanelChoiceGump* ColourButton(Colour colour) const { return colourButtons_[colour]; }
    HueControl* HuePanel(Panel panel) const { return panels_[panel]; }
    Button* GenderButton(int32_t i) const { return genderButtons_[static_cast<size_t>(i)]; }
    int32_t Gender() const { return gender_; }
    int32_t HairStyle() const { return hairStyle_; }
    int32_t HairGraphic() const { return hairGraphic_; }
    int32_t FacialHairStyle() const { return facialHairStyle_; }
    int32_t FacialHairGraphic() const { return facialHairGraphic_; }
    int32_t SkinHue() const { return skinHue_; }
    int32_t HairHue() const { return hairHue_; }
    int32_t FacialHairHue() const { return facialHairHue_; }
    int32_t ShirtHue() const { return shirtHue_; }
    int32_t PantsHue() const { return pantsHue_; }
    // The city the player chose on a map page that Back closed; -1 while none was.
    int32_t CityChosenBefore() const { return cityChosenBefore_; }
    void RememberChosenCity(int32_t city) { cityChosenBefore_ = city; }
    // The preview's layers, back to front: each art with the hue it is drawn in (0 none).
    std::vector<std::pair<int32_t, int32_t>> PreviewLayers() const;
    void Redraw();

    void OnDropDown(Gump* child) override;
    void OnChildChanged(Gump* child) override;
    void OnEnter() override;
    void OnEscape() override;
    void OnRButtonUp(int32_t x, int32_t y) override;
    void OnLButtonUp(int32_t x, int32_t y) override;
    bool HitTest(int32_t x, int32_t y) const override;
    WideString GetTooltipText(int32_t, int32_t) override { return WideString(u""); }
    bool UsesGameAreaOffset() const override { return true; }
    bool IsClosedByCloseAll() const override { return false; }

  protected:
    void OnClosing() override;

  private:
    void ShowPanel(Panel panel);

    MaskedInputControl* hairField_ = nullptr;
    MaskedInputControl* facialHairField_ = nullptr;
    InputControl* name_ = nullptr;
    std::array<Button*, 2> genderButtons_{};
    std::array<HueControl*, PanelCount> panels_{};
    std::array<CPanelChoiceGump*, ColourCount> colourButtons_{};
    InputControl* facialHairLabel_ = nullptr;
    int32_t skinHue_ = 0, hairHue_ = 0, facialHairHue_ = 0, pantsHue_ = 0, shirtHue_ = 0;
    int32_t hairStyle_ = 1, facialHairStyle_ = 0;
    int32_t hairGraphic_ = HairStyles[1].graphic, facialHairGraphic_ = 0;
    int32_t cityChosenBefore_ = -1;
    int32_t gender_ = 0;
};

struct StartCity {
    const char* label;
    int32_t labelX, labelY;
    int32_t markerX, markerY;
};
inline constexpr std::array<StartCity, 9> StartCities = {{
    {"Harrowgate", 101, 143, 101, 143},
    {"Northmere", 247, 96, 247, 96},
    {"Brightwater", 173, 203, 173, 203},
    {"Saltreach", 335, 160, 395, 160},
    {"Thornwick", 200, 307, 200, 307},
    {"Emberfall", 335, 252, 335, 252},
    {"Duskhollow", 161, 396, 161, 396},
    {"Mirefield", 99, 247, 99, 247},
    {"Ashford", 277, 133, 277, 133},
}};

// The last page: a map of the starting cities with the chosen one's description.
class StartCityMapGump : public Gump {
  public:
    static constexpr int32_t MapArt = 5528;

    explicit StartCityMapGump(int32_t backgroundArt);

    static void OnBack(Gump* page);
    static void OnNextButton(Gump* page);

    int32_t Selected() const { return selected_; }
    int32_t Chosen() const { return chosen_; }
    int32_t Hovered() const { return hovered_; }
    void SetChosen(int32_t city);
    HtmlView* Description() const { return description_; }
    int32_t CityAtPoint(int32_t x, int32_t y) const;
    void ShowDescription();
    void Redraw();

    bool HitTest(int32_t x, int32_t y) const override;
    void OnMouseHover(int32_t x, int32_t y) override;
    void OnLButtonDown(int32_t x, int32_t y) override;
    void OnLButtonUp(int32_t x, int32_t y) override;
    void OnIdle() override;
    bool UsesGameAreaOffset() const override { return true; }
    bool IsClosedByCloseAll() const override { return false; }

  protected:
    void OnClosing() override;

  private:
    int32_t backgroundArt_ = MapArt;
    int32_t selected_ = 2, chosen_ = 2, hovered_ = 2;
    std::string chosenName_;
    HtmlView* description_ = nullptr;
    int32_t pressX_ = 0, pressY_ = 0;
    bool buttonHeld_ = false;
    int32_t clicks_ = 0;
    uint32_t firstClickTime_ = 0;
    bool doubleClicked_ = false;
};

// Completes the record from the pages, stores the name and slot and sends the create request.
void FinishCharacterCreation(StartCityMapGump* page);
// Sends the create request from the record.
void CreateCharacter();
// Closes every creation page.
void CloseCreationPages();
