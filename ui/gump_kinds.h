#pragma once

#include <bitset>
#include <cstddef>
#include <cstdint>

// What a window is, asked instead of run-time type information. A class may be several kinds at
// once (every text entry is an input control, every book window a book), so each window carries a
// set of kinds that its constructors fill.
enum class GumpKind : uint8_t {
    GenericGump,
    GameAreaGump,
    GameAreaEdgeGump,
    SpeechLineGump,
    PaperdollGump,
    PartyGump,
    ContextHelpGump,
    BarkGump,
    DamageNumbersGump,
    DragGump,
    ChatGump,
    GmChatGump,
    MessengerGump,
    MessengerList,
    // The messenger's message window and its web view, whose places the desktop layout keeps.
    MessengerInbox,
    MessengerWebView,
    Panel,
    ContainerGump,
    TextGump,
    Thumb,
    StackGump,
    ShopGump,
    BillGump,
    Button,
    StatusGump,
    TargetGump,
    SkillsGump,
    CourseGump,
    CharCreationGump,
    OptionsGump,
    ToggleControl,
    InputControl,
    UnicodeInputControl,
    BookGump,
    SpellbookGump,
    CombatAbilityBookGump,
    MacroCommandGump,
    BulletinBoardGump,
    BulletinLineGump,
    BulletinMessageGump,
    FightingStyleGump,
    EffectGump,
    RefusesBringToFront,
    // Left open when the server asks for the windows to close (on death, say).
    KeptByServerClose,
    // Closed when the player starts designing a house.
    ClosedForHouseDesign,
    // The world view and what stands over it, left open when every passing window closes.
    KeptByTransientClose,
    // Stays where it is in the window order when one of its buttons is pressed.
    KeepsPlaceOnButtonPress,
    SignGump,
    HueControl,
    EditListGump,
    UnicodeEditListGump,
    SpellIconGump,
    SkillIconGump,
    AbilityIconGump,
    WaitingGump,
    RadarGump,
    TradeGump,
    TooltipGump,
    ProfileGump,
    EscalateGump,
    PointerGump,
    SkillRowButton,
    ObjectInfoBarkGump,
    HouseDesignerGump,
    ItemPropsGump,
    ListBoxControl,
    MahjongBoardGump,
    MahjongTextGump,
    NamePlateGump,
    AcctLoginGump,
    TipsGump,
    // The main menu, the server list, the character screen and creation, and their dialogs.
    LoginScreen,
    Count
};

using GumpKindSet = std::bitset<static_cast<size_t>(GumpKind::Count)>;
