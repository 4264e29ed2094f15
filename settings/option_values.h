#pragma once

#include <array>
#include <cstdint>

// A value chosen for the next start of the program.
struct NextStartChoice {
    bool chosen = false;
    bool value = false;
};

// The variables behind the option rows (settings/option_rows.h): what the running program uses. Each
// row refers to its member; ResetOptionValues puts every one back to its default (a fresh start for
// tests).
struct OptionValues {
    // Booleans.
    bool sound = true;
    bool music = true;
    bool footsteps = true;
    bool allowPathfind = true;
    bool holdTabForCombat = true;
    bool offsetGumps = true;
    bool autoArrangeMinimized = true;
    bool assumePlayAsGhost = false;
    bool useCircleTrans = false;
    bool scaleBarkTimes = true;
    bool frameSkipping = false;
    bool notorietyQuery = true;
    bool showIntroAnim = false;
    bool orderCacheOnStartup = false;
    bool saveJournal = false;
    bool journalSaveUnicode = false;
    bool rememberAcctPW = false;
    bool globalQueue = false;
    bool filterPWOn = false;
    bool obscenityFilter = true;
    bool fullScreen = false;
    bool useToolTips = true;
    bool popupHelpEnabled = true;
    bool popupHelpSticky = false;
    bool popupHelpPersistant = true;
    bool translationServer = false;
    bool translationServerAutomatic = true;
    bool coloredLighting = true;
    bool shadedFonts = false;
    bool showIncomingNames = true;
    bool statReport = true;
    bool darkNights = false;
    bool alwaysRun = false;
    bool newbieDesktop = false;
    bool treeCanopies = false;
    bool desolation = true;
    bool combatMusic = true;
    bool colorOutOfRange = true;
    bool shiftForContext = false;
    bool disableMenubar = false;
    bool itemPropsIcon = true;
    bool collectMetrics = true;
    bool objectHandles = true;

    // Live values of the options that take effect at the next start.
    bool sound8Bit = false;
    bool reverseSpeakers = false;
    bool unicodeSpeech = false;
    bool mouseThread = true;
    bool pageFlip = true;
    bool gdiFullScreen = false;
    bool use565 = false;
    bool enableMessenger = true;
    bool qxMessengerPing = true;
    // What was chosen for the next start of each of them.
    NextStartChoice sound8BitChoice;
    NextStartChoice reverseSpeakersChoice;
    NextStartChoice unicodeSpeechChoice;
    NextStartChoice mouseThreadChoice;
    NextStartChoice pageFlipChoice;
    NextStartChoice gdiFullScreenChoice;
    NextStartChoice use565Choice;
    NextStartChoice enableMessengerChoice;
    NextStartChoice qxMessengerPingChoice;

    // Colours: RGB555 values, or hue numbers for the highlight colours and party messages.
    int32_t chatColorInput = 0x7BDE;
    int32_t chatColorMenuOption = 0x7FE0;
    int32_t chatColorName = 0x3DE0;
    int32_t chatColorText = 0x7FE0;
    int32_t chatColorMutedName = 0x000F;
    int32_t chatColorMutedText = 0x001F;
    int32_t chatColorOpsName = 0x3C0F;
    int32_t chatColorOpsText = 0x7C1F;
    int32_t chatColorSelfName = 0x3DEF;
    int32_t chatColorSelfText = 0x7FFF;
    int32_t chatColorSystemMessage = 0x03E0;
    int32_t chatColorTextBackground = 0;
    int32_t chatColorInputBackground = 0;
    int32_t chatColorUserListBackground = 0;
    int32_t chatColorConferenceMenuBackground = 0x0C63;
    int32_t chatColorCommandMenuBackground = 0x0C63;
    int32_t chatColorDialogBackground = 0;
    int32_t toolTipTextColor = 0x7FFF;
    int32_t highlightColorInnocent = 89;
    int32_t highlightColorFriend = 63;
    int32_t highlightColorCanAttack = 946;
    int32_t highlightColorCriminal = 946;
    int32_t highlightColorEnemy = 144;
    int32_t highlightColorMurderer = 34;
    int32_t popupHelpTextColor = 0x7FFF;
    int32_t partyMessageColor = 144;

    // Integers.
    int32_t skillReportDiff = 10;
    int32_t soundVol = 255;
    int32_t musicVol = 255;
    int32_t barkTimeModifier = 100;
    int32_t circleTransRadius = 64;
    int32_t toolTipPreDelay = 1000;
    int32_t popupHelpPreDelay = 1000;
    int32_t questionFlags = 0;
    int32_t houseCacheSize = 300;

    // Unicode font numbers 0 to 2.
    int32_t chatFontNumber = 2;
    int32_t barkFontNumber = 0;
    int32_t popupHelpTextFont = 1;
    int32_t toolTipFont = 1;

    // Texts of at most 511 characters.
    std::array<char, 512> fullScreenRes{"640x480"};
    std::array<char, 512> gamePlayWindowSize{"640x480"};
    std::array<char, 512> language{"English"};
    std::array<char, 512> itemPropsMode{"Follow Mouse"};

    // Raised when a next-start option gets a value other than the one it would have had.
    bool deferredOptionChanged = false;
};

OptionValues& TheOptionValues();
// Every variable and every next-start choice back to the defaults.
void ResetOptionValues();
