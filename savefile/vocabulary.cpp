// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: the Tovarin-32 developers
// The game's vocabularies, word for word as the game and the pages show them.
#include "savefile/vocabulary.h"

#include <algorithm>

#include "savefile/ascii.h"

namespace tovarin {

// Skill names in alphabetical order, looked up by position from 0 to 40, as each trailing comment
// marks. Index 33 gives "Smithing" and index 40 gives "Woodcraft". The array length is fixed at
// 41, so adding or removing a name without changing the size fails to compile when there are too
// many and leaves empty views at the end when there are too few. No function in this file sorts
// this table; its order is simply how it is written.
const std::array<std::string_view, 41> kSkillNames = {{
    "Alchemy",             // 0
    "Alertness",           // 1
    "Appraising",          // 2
    "Archery",             // 3
    "Athletics",           // 4
    "Backstabbing",        // 5
    "Bridge Building",     // 6
    "Climbing",            // 7
    "Concentration",       // 8
    "Cooking",             // 9
    "Courage",             // 10
    "Detect Item Status",  // 11
    "Detect Traps",        // 12
    "Disarm Traps",        // 13
    "Dodge",               // 14
    "Find Weakness",       // 15
    "First Aid",           // 16
    "Fletchery",           // 17
    "Food Preservation",   // 18
    "Gardening",           // 19
    "Gemology",            // 20
    "Haggling",            // 21
    "Healing",             // 22
    "Herbalism",           // 23
    "Law",                 // 24
    "Listening",           // 25
    "Literacy",            // 26
    "Metallurgy",          // 27
    "Mining",              // 28
    "Music",               // 29
    "Necromancy",          // 30
    "Pick Locks",          // 31
    "Pick Pockets",        // 32
    "Smithing",            // 33
    "Stealth",             // 34
    "Survival",            // 35
    "Swimming",            // 36
    "Tactics",             // 37
    "Two Weapon Combat",   // 38
    "Ventriloquism",       // 39
    "Woodcraft",           // 40
}};

// Weapon skill names, looked up by position from 0 to 18. Unlike the skill table above, this one
// is not alphabetical: it runs from unarmed fighting through melee groups to ranged and thrown
// groups, ending with "Shields" at 18. Inserting a name in the middle shifts every later index by
// one, so a value read as 11 ("Bows") would then show the wrong skill.
const std::array<std::string_view, 19> kWeaponSkillNames = {{
    "Unarmed fighting",       // 0
    "Daggers & knives",       // 1
    "Clubs & hammers",        // 2
    "Maces & flails",         // 3
    "Swords",                 // 4
    "Axes",                   // 5
    "Whips",                  // 6
    "Pole arms",              // 7
    "Twohanded weapons",      // 8
    "Staves",                 // 9
    "Slings",                 // 10
    "Bows",                   // 11
    "Crossbows",              // 12
    "Thrown axes & hammers",  // 13
    "Thrown daggers",         // 14
    "Thrown rocks & clubs",   // 15
    "Thrown spears",          // 16
    "Boomerangs & scurgari",  // 17
    "Shields",                // 18
}};

// By spell number: the Skills & Spells page.
const std::array<std::string_view, 47> kSpellNames = {{
    "Magic Missile / Minor Punishment",          // 00
    "Lightning Bolt / Divine Wrath",             // 01
    "Identify / Enlightenment",                  // 02
    "Light",                                     // 03
    "Darkness",                                  // 04
    "Cure Light Wounds",                         // 05
    "Knock / Divine Key",                        // 06
    "Disarm Trap",                               // 07
    "Fireball / Major Punishment",               // 08
    "Bless",                                     // 09
    "Slow Monster",                              // 0A
    "Calm Monster",                              // 0B
    "Cure Serious Wounds",                       // 0C
    "Cure Critical Wounds",                      // 0D
    "Heal",                                      // 0E
    "Cure Disease",                              // 0F
    "Neutralize Poison",                         // 10
    "Invisibility / Veil of the Gods",           // 11
    "Destroy Undead / Dispel Undead",            // 12
    "Slow Poison",                               // 13
    "Teleportation / Ethereal Bridge",           // 14
    "Remove Curse",                              // 15
    "Greater Identify / Greater Enlightenment",  // 16
    "Earthquake",                                // 17
    "Revelation",                                // 18
    "Know Alignment",                            // 19
    "Create Item / Divine Favour",               // 1A
    "Summon Monsters",                           // 1B
    "Petrification",                             // 1C
    "Frost Bolt / Nether Bolt",                  // 1D
    "Acid Bolt",                                 // 1E
    "Fire Bolt / Hellish Flames",                // 1F
    "Strength of Atlas / Lordly Might",          // 20
    "Magic Lock / Seal of the Spheres",          // 21
    "Improved Fireball / Invoked Devastation",   // 22
    "Farsight",                                  // 23
    "Web",                                       // 24
    "Stun Ray / Lesser Divine Touch",            // 25
    "Death Ray / Greater Divine Touch",          // 26
    "Magic Map / Knowledge of Ancients",         // 27
    "Mystic Shovel / Divine Digger",             // 28
    "Burning Hands / Baptism of Fire",           // 29
    "Wish / Divine Intervention",                // 2A
    "Scare Monster / Holy Awe",                  // 2B
    "Ice Ball / Frozen Fury",                    // 2C
    "Lightning Ball / Heavenly Fury",            // 2D
    "Acid Ball / Rain of Sorrow",                // 2E
}};

// By spell code: the Equipment page's spellbook list. It words spell 0x2C differently.
const std::array<std::string_view, 47> kSpellbookNames = [] {
  // Copies the whole spell table so that the spellbook table shares every wording with it. This
  // works because kSpellNames is defined earlier in this same file and is therefore already
  // initialized when this lambda runs during static initialization. The two tables can then differ
  // only where a later assignment overrides an entry.
  std::array<std::string_view, 47> names = kSpellNames;
  // Index 0x2C is 44, the last-but-two entry. Every other index keeps the wording from
  // kSpellNames, so SortedSpellList and SortedSpellbookList differ only in the name paired with
  // code 44.
  names[0x2C] = "Ice Ball / Freezing Fury";
  return names;
}();

// Attribute names in a fixed order of nine, looked up by position: index 0 is "Strength" and index
// 8 is "Perception". Each index here lines up with the same index in kMaxAttributeNames, so the
// order of the two tables must change together.
const std::array<std::string_view, 9> kAttributeNames = {{
    "Strength",
    "Learning",
    "Willpower",
    "Dexterity",
    "Toughness",
    "Charisma",
    "Appearance",
    "Mana",
    "Perception",
}};

// Parallel to kAttributeNames. Entry i is "Max. " followed by entry i of that table; for example,
// index 7 gives "Max. Mana" beside "Mana". Reordering one table without the other would pair a
// current value with the wrong maximum's label.
const std::array<std::string_view, 9> kMaxAttributeNames = {{
    "Max. Strength",
    "Max. Learning",
    "Max. Willpower",
    "Max. Dexterity",
    "Max. Toughness",
    "Max. Charisma",
    "Max. Appearance",
    "Max. Mana",
    "Max. Perception",
}};

// Race names, looked up by position from 0 ("Human") to 9 ("Drakeling"). The array length of 10
// must match the number of names.
const std::array<std::string_view, 10> kRaceNames = {{
    "Human",
    "Troll",
    "High Elf",
    "Gray Elf",
    "Dark Elf",
    "Dwarf",
    "Gnome",
    "Hurthling",
    "Orc",
    "Drakeling",
}};

// Class names written seven to a line, so the lines begin at indexes 0, 7 and 14. For example,
// "Weaponsmith" is at 7 + 3 = 10 and "Unemployed" is last at 14 + 6 = 20. Reflowing these lines
// does not change any index, but inserting a name does.
const std::array<std::string_view, 21> kClassNames = {{
    "Fighter",     "Paladin",   "Ranger", "Thief",       "Assassin",     "Wizard",       "Priest",
    "Bard",        "Monk",      "Healer", "Weaponsmith", "Archer",       "Merchant",     "Farmer",
    "Mindcrafter", "Barbarian", "Druid",  "Necromancer", "Elementalist", "Beastfighter", "Unemployed",
}};

// Index 0 is "Male" and index 1 is "Female". Any other index lies outside this two-element array.
const std::array<std::string_view, 2> kSexNames = {{"Male", "Female"}};

// Shared by eye colour, hair colour and complexion.
const std::array<std::string_view, 21> kColourNames = {{
    "Black", "White", "Brown",  "Light blue", "Green",       "Golden", "Amber", "Purple", "Yellow", "Blonde", "Gray",
    "Bald",  "Red",   "Silver", "Blue",       "Light green", "Tanned", "Ruddy", "Pale",   "Light",  "Dark",
}};

// Twelve months of thirty days.
const std::array<std::string_view, 12> kMonthNames = {{
    "Raven",
    "Book",
    "Wand",
    "Unicorn",
    "Salamander",
    "Dragon",
    "Sword",
    "Falcon",
    "Cup",
    "Candle",
    "Wolf",
    "Tree",
}};

// Four lower-case states looked up by position: 0 is "cursed" and 3 is "strange". They are kept in
// lower case, unlike most other tables here.
const std::array<std::string_view, 4> kBlessingStates = {{"cursed", "uncursed", "blessed", "strange"}};

// Four life stages in order from earliest, index 0 "Early childhood" through index 3 "Young
// adulthood".
const std::array<std::string_view, 4> kHistoryStages = {{"Early childhood", "Childhood", "Youth", "Young adulthood"}};

// Sixteen names a line, as the codes count; left unformatted.
// clang-format off
// By ObjectCode; each line starts at the code in its comment.
const std::array<std::string_view, 691> kObjectNames = {{
    // 000
    "dagger", "club", "short sword", "hand axe", "long sword", "battle axe", "quarterstaff", "mace", "robe", "clothes", "leather armor", "scale mail", "chain mail", "plate mail", "bracers of defense", "bracers of protection",
    // 010
    "small shield", "medium shield", "large shield", "tower shield", "broadsword", "iron ration", "piece of raw meat", "thieves picks", "heavy club", "thick fur", "horned helmet", "heavy boots", "leather cap", "light fur", "light boots", "gauntlets",
    // 020
    "gloves", "hand crossbow", "dark elven quarrel", "elven chain mail", "scimitar", "gold piece", "leather cloak", "light cloak", "leather boots", "gnomish boots", "warhammer", "studded leather armor", "ring of protection", "ring of defense", "ring of fire resistance", "ring of luck",
    // 030
    "ring of searching", "potion of extra healing", "short bow", "arrow", "sling", "rock", "metal cap", "apple", "lembas wafer", "loaf of spider bread", "iron boots", "everburning torch", "spear", "potion of healing", "scalpel", "potion of poison",
    // 040
    "potion of booze", "stethoscope", "thick gauntlets", "light crossbow", "quarrel", "drakish scurgar", "large hammer", "leather apron", "anvil", "iron ingot", "mithril ingot", "hooded cloak", "long bow", "heavy crossbow", "throwing club", "hood",
    // 050
    "sandals", "lute", "harp", "tamborine", "mandoline", "fiddle", "flute", "gockenspiel", "spellbook (see table #0002)", "scroll of identify", "wand of digging", "holy symbol", "flail", "scroll of amnesia", "scroll of magic mapping", "scroll of power",
    // 060
    "potion of water", "hat", "potion of carrot juice", "wand of knocking", "wand of magic missiles", "wand of lightning", "potion of invisibility", "corpse (see table #0002)", "potion of balance", "potion of exchange", "potion of gain attributes", "boomerang", "girdle of carrying", "metal girdle", "girdle of giant strength", "girdle of weight",
    // 070
    "leather girdle", "mithril dagger", "mithril long sword", "mithril battle axe", "mithril mace", "mithril scale mail", "mithril chain mail", "mithril plate mail", "small mithril shield", "medium mithril shield", "large mithril shield", "tower mithril shield", "mithril broadsword", "mithril scimitar", "mithril warhammer", "mithril cap",
    // 080
    "mithril boots", "mithril spear", "mithril quarrel", "large mithril hammer", "mithril flail", "mithril girdle", "adamantium dagger", "adamantium long sword", "adamantium battle axe", "adamantium mace", "adamantium scale mail", "adamantium chain mail", "adamantium plate mail", "small adamantium shield", "medium adamantium shield", "large adamantium shield",
    // 090
    "tower adamantium shield", "adamantium broadsword", "adamantium scimitar", "adamantium warhammer", "adamantium cap", "adamantium boots", "adamantium spear", "adamantium quarrel", "large adamantium hammer", "adamantium flail", "adamantium girdle", "sword of sharpness", "adamantium ingot", "wand of trap creation", "wand of monster creation", "si",
    // 0A0
    "lump of bee wax", "lump of gelee royal", "ring of djinni summoning", "wedding ring", "brass ring", "scroll of familiar summoning", "amulet of greed", "amulet of protection", "amulet of defense", "wand of wonder", "amulet of life saving", "wand of teleportation", "wand of light", "necklace of rapid healing", "amulet of protection from undead", "amulet of protection from constructs",
    // 0B0
    "girdle of greed", "stomafillia herb", "burb root", "curaria mancox herb", "stomacemptia herb", "devil's rose", "pepper petal", "alraunia antidote", "demon daisy", "scroll of monster detection", "scroll of gold detection", "scroll of item detection", "scroll of monster aggravation", "great axe", "two-handed sword", "fortune cookie",
    // 0C0
    "spenseweed", "moss of mareilon", "morgia root", "pick axe", "dwarven rune axe \"Rolf's Companion\"", "necklace of rabies resistance", "scroll of balance", "scythe of corruption \"Moon Sickle\"", "IBM guild manual", "fluff ball", "amulet of chaos", "amulet of order", "ring of the master cat", "scroll of uncursing", "amulet of teleport control", "ring of damage",
    // 0D0
    "eternium dagger", "eternium long sword", "eternium battle axe", "eternium mace", "eternium scale mail", "eternium chain mail", "eternium plate mail", "small eternium shield", "medium eternium shield", "large eternium shield", "tower eternium shield", "eternium broadsword", "eternium scimitar", "eternium warhammer", "eternium cap", "eternium boots",
    // 0E0
    "eternium spear", "eternium quarrel", "large eternium hammer", "eternium flail", "eternium girdle", "wand of stunning", "wand of paralyzation", "wand of death", "wand of poison", "ring of fire", "ring of ice", "necklace of the eye", "wand of webbing", "potion of literacy", "dwarven sausage", "hurthling cake",
    // 0F0
    "loaf of hurthling bread", "loaf of bread", "potion of strength", "potion of learning", "potion of willpower", "potion of dexterity", "potion of toughness", "potion of charisma", "potion of beauty", "potion of mana", "amulet of health", "wand of fireballs", "golden gladius \"Death's Sting\"", "ancient dwarven shield \"Rolf's Saviour\"", "fried bat", "cooked lizard",
    // 100
    "fat worms", "rat tails", "cooked roaches", "potion of youth", "potion of longevity", "elven long bow \"Sun's Messenger\"", "ancient claymore \"Death's Blade\"", "Aylas Holy Scarf", "arrow of undead slaying", "arrow of construct slaying", "arrow of giant slaying", "arrow of dragon slaying", "arrow of humanoid slaying", "quarrel of undead slaying", "quarrel of construct slaying", "quarrel of giant slaying",
    // 110
    "quarrel of dragon slaying", "quarrel of humanoid slaying", "lead sling bullet", "mithril sling bullet", "adamantium sling bullet", "eternium sling bullet", "sling bullet of crashing", "mace of disruption", "heavy mace", "black long sword \"Kinslayer\"", "silvery two-handed sword \"Vanquisher\"", "torch", "box with flint and steel", "tinderbox", "arrow of demon slaying", "quarrel of demon slaying",
    // 120
    "sling bullet of demon slaying", "holy avenger \"Justifier\"", "Iron Crown of Havlor", "iron crown", "wand of earthquakes", "pendant of beauty", "bracers of resistance", "ring of gain attribute", "knife", "rabbit knife", "thin dagger \"Cat's Claw\"", "boots of sneakiness", "girdle of strength", "pendant of mana", "Chaos Orb of Elemental Water", "Chaos Orb of Elemental Air",
    // 130
    "Chaos Orb of Elemental Fire", "Chaos Orb of Elemental Earth", "potion of ultra healing", "potion of blindness", "potion of deafness", "potion of confusion", "heavy crossbow \"The Far Slayer\"", "ring of slaying", "silvery arrow \"True Aim\"", "obsidian quarrel \"Thunderstroke\"", "cloak of adornment", "amulet of free action", "staff of the Wanderer", "eternium ingot", "wand of wishing", "ring of invisibility",
    // 140
    "blue dragon scale mail", "black dragon scale mail", "white dragon scale mail", "red dragon scale mail", "cudgel", "heavy cudgel \"Black Thumb\"", "ebony spear \"Bugbiter\"", "ring of see invisible", "ring of regeneration", "bracers of regeneration", "crown of regeneration", "cloak of protection", "cloak of defense", "gloves of dexterity", "diadem of beauty", "gauntlets of strength",
    // 150
    "necklace of the silver tongue", "cloak of invisibility", "scroll of dark predictions", "scroll of chaos resistance", "ring of cold resistance", "ring of stun resistance", "ring of acid resistance", "potion of uselessness", "rune-covered long sword \"Trusted One\"", "halberd", "amulet of perseverance", "bracers of toughness", "lead-filled mace \"Big Punch\"", "amulet of light", "hexagonal key", "small key",
    // 160
    "tiny key", "square key", "round key", "triangular key", "silver key", "piece of iron ore", "piece of mithril ore", "piece of adamantium ore", "piece of eternium ore", "wand of door creation", "oil of rust removal", "statue (see table #0002)", "wand of acid", "wand of cold", "wand of fire", "orcish knife",
    // 170
    "orcish spear", "potion of cure poison", "scroll of great identify", "gauntlets of peace", "red dragon-hide gauntlets", "black dragon-hide gauntlets", "blue dragon-hide gauntlets", "white dragon-hide gauntlets", "red leather gauntlets", "black leather gauntlets", "blue leather gauntlets", "white leather gauntlets", "helm of teleportation", "amulet of death ray resistance", "amulet of petrification resistance", "bone",
    // 180
    "potion of insight", "scroll of light", "scroll of darkness", "potion of wonder", "berzio potion", "scroll of teleportation", "scorched spear", "scroll of satiation", "ruby", "sapphire", "emerald", "turquoise", "turquoise", "aquamarine", "aquamarine", "amber",
    // 190
    "topaz", "opal", "worthless piece of white glass", "worthless piece of red glass", "worthless piece of blue glass", "worthless piece of green glass", "worthless piece of brown glass", "Brannalbin's Cloak of Defense", "ring of minor elemental mastery", "ring of elemental mastery", "ring of doom", "crystal of knowledge", "crystal of light", "crystal of darkness", "crystal of power", "dagger of returning",
    // 1A0
    "spear of returning", "short spear", "wand of trap detection", "bit of gnomish candy", "bit of candy", "melon", "crystal of fire", "crystal of health", "gauntlets of eternal peace \"Shezestriakis\"", "heavy flail", "morning star", "mighty morning star \"Grod\"", "girdle of the emperors \"Celestrix\"", "amulet of balance", "amulet of the cold heart", "orcish helmet",
    // 1B0
    "helm of leadership", "helm of beauty", "silver helmet", "wand of destruction", "staff of power", "staff of the magi", "brass bracers", "brass amulet", "mace of destruction", "staff of smiting", "dagger of death", "Cloak of Oman", "large ration", "amulet of water breathing", "trident", "rune-covered trident",
    // 1C0
    "sword of Nonnak", "elemental gauntlets", "Yrrigs' manual of bridge building", "hatchet", "log", "ring of the High Kings", "potion of sickness", "sickle", "scythe", "loaf of dwarvish bread", "piece of dry meat", "amulet of luck", "bone helmet", "throwing knife", "heavy spear", "cooking set",
    // 1D0
    "piece of fresh meat", "spider shell armor", "shell armor", "wooden stick", "fletchery set", "black robe", "skull dagger", "skull staff", "skull club", "heavy skull club", "wooden shield", "heavy cudgel", "frog legs", "golden ball", "spiked boots", "brass knuckles",
    // 1E0
    "gloves of smiting", "phase dagger", "potion of boost strength", "potion of boost learning", "potion of boost willpower", "potion of boost dexterity", "potion of boost toughness", "potion of boost charisma", "potion of boost appearance", "potion of boost perception", "potion of boost mana", "scroll of luck", "scroll of ill fate", "scroll of treasure creation", "scroll of item creation", "stone spear",
    // 1F0
    "stone axe", "stone club", "crystal scale mail", "crystal chain mail", "crystal plate mail", "small crystal shield", "medium crystal shield", "large crystal shield", "tower crystal shield", "scroll of danger", "scroll of peace", "potion of troll blood", "potion of raw mana", "potion of oil", "potion of education", "potion of training",
    // 200
    "money belt", "crystal dagger", "book \"The Collected Works of Confucius\"", "scroll of item destruction", "Phial of Caladriel", "scroll of charging", "crown of science", "shield of raw steel", "spear of raw steel", "amulet of raw steel", "climbing set", "mithril arrow", "adamantium arrow", "eternium arrow", "helm of water breathing", "waterproof blanket",
    // 210
    "blanket", "scroll of information", "mummy wrapping", "ancient mummy wrapping", "ankh", "papyrus scroll", "herb seed", "plant seed", "wand of far slaying", "fireproof blanket", "potion of cure corruption", "wand of ball lightning", "Boots of the Divine Messenger", "huge iron hammer", "hammer of the gods", "Perion's mithril plate mail",
    // 220
    "orcish dagger", "orcish dagger", "whip", "scourge", "intricate wooden shield \"Nature's Friend\"", "small blackshield \"Lust for Glory\"", "scroll of increase melee accuracy", "scroll of increase melee damage", "scroll of defense", "scroll of protection", "whistle", "ring of speed", "boots of speed", "amulet of speed", "seven league boots", "bracers of speed",
    // 230
    "ring of teleport control", "bandages", "orcish battle axe", "scroll of repair", "giant boar skull", "potion of potential strength", "potion of potential learning", "potion of potential willpower", "potion of potential dexterity", "potion of potential toughness", "potion of potential charisma", "potion of potential beauty", "potion of potential mana", "scroll of vermin control", "Boots of Great Speed", "potion of boost speed",
    // 240
    "Crown of Chaos", "Sceptre of Chaos", "alchemistic gloves", "black torc", "huge rock", "strange message", "Medal of Chaos", "helm of mental stability", "ring of mental stability", "ring of the clear mind", "rune-covered club \"Skullcrusher\"", "jet-black glaive \"Long Sting\"", "Shirt of the Saints", "scroll of warning", "heavy throwing club", "curved throwing club",
    // 250
    "throwing club of death", "mithril drakish scurgar", "adamantium drakish scurgar", "eternium drakish scurgar", "drakish scurgar of returning", "drakish scurgar of death", "mithril two-handed sword", "adamantium two-handed sword", "eternium two-handed sword", "whip of slaughtering", "whip of the snake", "mithril halberd", "adamantium halberd", "eternium halberd", "halberd of defense", "two-handed sword of parrying",
    // 260
    "knife of endurance", "robe of invisibility", "potion of raw chaos", "Bracers of War", "Chaos Orb of Elemental Mana", "black rune-covered dagger \"Needle\"", "black rune-covered dagger \"Sting\"", "wand of item detection", "wand of gold detection", "wand of monster detection", "ratling pamphlet", "short bow of accuracy", "long bow of accuracy", "light crossbow of accuracy", "heavy crossbow of accuracy", "sling of accuracy",
    // 270
    "sling of the long shot", "crumpled scroll", "rune-covered sling \"Whirlwind\"", "fine leather armor \"Nature's Companion\"", "jet-black battle axe \"Executor\"", "robes of resistance", "Staff of the Archmagi", "ring of immunity", "rune-covered heavy mace \"Purifier\"", "medium obsidian shield \"Protector\"", "sapphire amulet \"Preserver\"", "crown of leadership", "dwarven pick axe \"Hammerhead\"", "crown of fire", "crown of ice", "crown of lightning",
    // 280
    "potion of speed", "potion of visibility", "iron gauntlets \"Ironfist\"", "gloves of carrying", "javelin of death", "javelin of doom", "black hurthling quarrel", "long bow of hunting", "figurine of wondrous power (see table #0002)", "black tome of Alsophocus", "arrow of jelly slaying", "quarrel of jelly slaying", "shining long spear \"Soaker\"", "emerald dagger", "platinum girdle \"True Strength\"", "iron-shod quarterstaff",
    // 290
    "mithril-shod quarterstaff", "adamantium-shod quarterstaff", "eternium-shod quarterstaff", "quicksilver quarterstaff", "Trident of the Red Rooster", "moloch armor", "fancy clothes", "ugly clothes", "blood-stained robe", "clean robe", "archery gloves", "boxing gloves", "studded gloves", "blank scroll", "weird tome", "ring mail",
    // 2A0
    "mithril ring mail", "adamantium ring mail", "eternium ring mail", "splint mail", "mithril splint mail", "adamantium splint mail", "eternium splint mail", "magical writing set", "tract of chaos", "tract of balance", "tract of order", "rune-covered halberd \"Wyrmlance\"", "axe of the minotaur emperor", "boots of the slow shuffle", "amulet of hunger", "ring of weakness",
    // 2B0
    "ring of the fish", "scroll of cure blindness", "potion of stun recovery",
}};
// clang-format on

// Sixteen names a line, as the codes count; left unformatted.
// clang-format off
// By monster code (the Subtype of a corpse, statue or figurine).
const std::array<std::string_view, 416> kMonsterNames = {{
    // 000
    "goblin", "orc", "large bat", "giant rat", "hobgoblin", "kobold", "rabid dog", "wild cat", "skeleton", "giant frog", "giant ant worker", "giant ant warrior", "giant ant queen", "gnoll", "kobold shaman", "hobgoblin leader",
    // 010
    "zombie", "orc scorcher", "giant bat", "huge bat", "giant bee queen", "giant bee warrior", "giant bee worker", "ogre", "bugbear", "living tree", "fire beetle", "giant centipede", "lizard man", "large spider", "ghul", "hill giant",
    // 020
    "shadow", "hydra", "troll", "cave tiger", "stone giant", "fire giant", "frost giant", "ankheg", "cave bear", "bulette", "carrion crawler", "cave fisher", "displacer beast", "doppleganger", "dwarf", "ettin",
    // 030
    "gargoyle", "margoyle", "ghost", "cyclop", "fomorian giant", "flesh golem", "clay golem", "stone golem", "iron golem", "royal guardian", "banshee", "djinni", "gorgon", "griffon", "least daemon", "lesser daemon",
    // 040
    "greater daemon", "annis hag", "green hag", "black hurthling", "harpy", "hell hound", "hippogriff", "homunculus", "imp", "quasit", "invisible stalker", "jackal", "pixie", "cave lizard", "giant lizard", "fire lizard",
    // 050
    "rat", "wererat", "jackalwere", "minotaur", "shopkeeper", "thug", "silver wolf", "cooshoo", "fairy dragon", "giant raccoon", "big dog", "dire wolf", "giant spider", "Dorn Beast", "water elemental", "muscular dwarf",
    // 060
    "dwarven guardian", "female dwarf", "dwarven child", "priest", "ancient dwarf", "dwarven weaponmaster", "dwarven mystic", "battle bunny", "mutated battle bunny", "shambling mound", "gremlin", "cat lord", "casino guard", "big casino guard", "ki-rin", "leucrotta",
    // 070
    "werewolf", "wolf", "lich", "owlbear", "holy slayer", "solar", "large kobold", "kobold chieftain", "hobgoblin chief", "large orc", "orc chieftain", "large gnoll", "gnoll chieftain", "ogre magus", "dark sage", "arena master",
    // 080
    "ratling trader", "ratling rebel", "dwarven inn keeper", "hyena", "tarantula", "cave lion", "wight", "wraith", "spectre", "vampire", "red baby dragon", "blue baby dragon", "black baby dragon", "white baby dragon", "red dragon", "blue dragon",
    // 090
    "black dragon", "white dragon", "ancient red dragon", "ancient blue dragon", "ancient black dragon", "ancient white dragon", "great red wyrm", "great blue wyrm", "great black wyrm", "great white wyrm", "ogre lord", "white unicorn", "water snake", "chaos servant", "water demon", "water grue",
    // 0A0
    "Snake from Beyond", "vapor rat", "air demon", "air grue", "air elemental", "Master Summoner", "fire drake", "fire demon", "fire grue", "fire elemental", "Ancient Chaos Wyrm", "stone snake", "stone grue", "earth elemental", "Ancient Stone Beast", "dying sage",
    // 0B0
    "greater chaos servant", "chaos mutant", "writhing mass of primal chaos", "chaos warrior", "chaos wizard", "greater balor", "balor", "dwarven chaos knight", "moloch", "swordsman", "master swordsman", "gray ooze", "mimic", "greater mimic", "master mimic", "necromancer",
    // 0C0
    "black wizard", "revenant", "skeletal warrior", "gelatinous cube", "yellow ooze", "chaos rat", "gray slayer", "black slayer", "green slime", "blink dog", "doppleganger lord", "ochre jelly", "ghost bat", "ghost lord", "giant slug", "dark elven warrior",
    // 0D0
    "dark elven archer", "dark elven wizard", "dark elven priestess", "greater moloch", "dark orc", "ratling warrior", "ratling thief", "ratling archer", "shadow wyrm", "shadow troll", "ratling fencer", "master lich", "lich king", "emperor lich", "dark elven lord", "dark elven princess",
    // 0E0
    "orc butcher", "goblin rockthrower", "viper", "rattlesnake", "large snake", "will o'wisp", "ogre king", "cobra", "king cobra", "white worm", "red worm", "green worm", "purple worm", "brown worm", "titan", "greater titan",
    // 0F0
    "slow shadow", "karmic baby dragon", "karmic dragon", "ancient karmic dragon", "great karmic wyrm", "karmic lizard", "chaos lizard", "frost giant jarl", "frost giant berserker", "fire giant king", "hill giant chieftain", "stone giant lord", "ratling master thief", "lightning lizard", "ratling warlord", "shadow lord",
    // 100
    "caveman", "berserker", "berserker lord", "berserker prince", "berserker king", "berserker emperor", "pixie archer", "chaos warlord", "greater fire elemental", "greater air elemental", "greater earth elemental", "greater water elemental", "black unicorn", "chaos spawn", "chaos plague bearer", "ratling duelist",
    // 110
    "rust monster", "large rust monster", "corruptor", "annihilator", "mummy", "greater mummy", "gibbering mouther", "corpse fiend", "crystal statue", "stone statue", "farmer", "child", "goodwife", "druid", "great water dragon", "baby water dragon",
    // 120
    "giant eel", "giant turtle", "dragon turtle", "giant dragon turtle", "shark", "giant shark", "fool", "master necromancer", "undead chaos dwarven berserker", "village elder", "mad carpenter", "large dog", "eternal guardian", "bunny master", "steel golem", "steel horror",
    // 130
    "animated armor", "steel zombie", "dwarven artificer", "healer", "greater white unicorn", "greater black unicorn", "bandit", "outlaw", "beggar", "cutpurse", "mugger", "assassin", "crime lord", "half-orc bouncer", "master thief", "sheriff",
    // 140
    "Mad Minstrel", "carpenter", "goblin slavemaster", "goblin chieftain", "goblin berserker", "mad doctor", "cloaked ratling", "jackal demon", "mummy lord", "large jackal", "grizzled gladiator", "dwarven smith", "shadow centipede", "floating eye", "magebane eye", "staring eye",
    // 150
    "chaos eye", "magedoom eye", "ghost librarian", "troll berserker", "troll chief", "troll king", "eye of destruction", "claw bug", "quickling", "quickling lord", "ratling dealer", "brown bear", "grizzly bear", "hill orc", "hill orc sergeant", "barbarian",
    // 160
    "barbarian leader", "outlaw leader", "chaos brother", "chaos sister", "dwarven elite guardian", "giant boar", "chaos knight", "demented ratling", "quickling king", "quickling queen", "multi-headed chaos dragon", "old barbarian", "raider lord", "raider", "black druid", "ratling guardian",
    // 170
    "oracle", "old crone", "ogre guardian", "burly adventurer", "malicious doctor", "ElDeR cHaOs GoD", "small dwarf", "tiny girl", "cute dog", "ancient blue wyrm", "ancient karmic wyrm", "Chaos Archmage", "master assassin", "assassin prince", "quickling bard", "bone golem",
    // 180
    "swamp hydra", "death ooze", "stone ooze", "green blob", "mimic hivemind", "chaos viper", "eternium golem", "ogre emperor", "giant rust monster", "ghost king", "chaos spider", "werewolf lord", "emperor moloch", "doppleganger king", "fire vortex", "ice vortex",
    // 190
    "lightning vortex", "acid vortex", "ancient sage", "living wall", "diamond golem", "skeletal king", "werewolf king", "ancient minotaur", "minotaur lord", "minotaur mazemaster", "minotaur mazelord", "minotaur mage", "minotaur king", "minotaur emperor", "wall beast", "pit viper",
}};
// clang-format on

namespace {

// Only the letters A-Z are folded; every other byte compares as its unsigned value.
unsigned char FoldedByte(char c) { return static_cast<unsigned char>(LowerAscii(c)); }

// Orders two names case-insensitively for ASCII letters, so "axe of the minotaur emperor" sorts
// before "Aylas Holy Scarf" because the folded 'x' is less than 'y'. Without folding, 'A' (0x41)
// is less than 'a' (0x61), and every capitalised name would sort ahead of every lower-case one.
// Bytes that are not letters still compare by value, so a space (0x20) sorts before '-' (0x2D). As
// a result, "iron boots" comes before "iron-shod quarterstaff".
bool NameLess(std::string_view a, std::string_view b) {
  // lexicographical_compare treats a proper prefix as smaller, so "bone" (0x17F) sorts before
  // "bone helmet" (0x1CC). Two names that are equal after folding compare as not less in either
  // direction, which makes them equivalent for the sort. Bytes of 0x80 and above compare as
  // unsigned values and therefore follow every ASCII byte.
  return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(),
                                      [](char x, char y) { return FoldedByte(x) < FoldedByte(y); });
}

}  // namespace

// Builds a name-ordered index over a table that is laid out by code. Each row pairs the name at
// position i with i as its code, and the rows are then sorted by NameLess. byCode must point at
// count readable views. The views are stored as they are, so the rows refer to the table's own
// characters, and the table must outlive the result. A count of zero gives an empty vector.
std::vector<NamedCode> SortByName(const std::string_view* byCode, std::size_t count) {
  std::vector<NamedCode> rows;
  // The row count is known in advance, so reserving it lets the loop below append all count rows
  // without reallocating.
  rows.reserve(count);
  for (std::size_t code = 0; code < count; ++code) {
    // The loop index becomes the code. For the tables in this file, the largest code is 690 (from
    // kObjectNames), which fits easily in a 32-bit signed value.
    rows.push_back({byCode[code], static_cast<std::int32_t>(code)});
  }
  // Stable: a name that occurs twice keeps its codes in ascending order.
  std::stable_sort(rows.begin(), rows.end(),
                   [](const NamedCode& a, const NamedCode& b) { return NameLess(a.Name, b.Name); });
  // Each row still carries its original code after sorting, so a caller can display the sorted
  // name and then write back the code. The vector is returned by value.
  return rows;
}

// Spell names in sorted order, built once on the first call and then returned by reference. The
// reference stays valid for the rest of the program. The language initializes a function-local
// static only once, even when several threads make the first call at the same time. The table has
// 0x2E + 1 = 47 codes.
const std::vector<NamedCode>& SortedSpellList() {
  // Code 44 ("Ice Ball / Frozen Fury") sorts first among the names beginning with I, because the
  // folded "ic" comes before "id", "im" and "in".
  static const std::vector<NamedCode> list = SortByName(kSpellNames.data(), kSpellNames.size());
  return list;
}

// Sorted spell names using the spellbook wording, cached the same way as SortedSpellList. The list
// has the same 47 codes and differs only in the name attached to code 44.
const std::vector<NamedCode>& SortedSpellbookList() {
  static const std::vector<NamedCode> list = SortByName(kSpellbookNames.data(), kSpellbookNames.size());
  return list;
}

// Sorted object names, cached on the first call. The table has sixteen names per line starting at
// 0x000, and its last line at 0x2B0 holds three names, giving 0x2B3 = 691 codes. Duplicate names
// such as "orcish dagger" at 0x220 and 0x221 stay next to each other in ascending code order
// because the sort is stable.
const std::vector<NamedCode>& SortedObjectList() {
  static const std::vector<NamedCode> list = SortByName(kObjectNames.data(), kObjectNames.size());
  return list;
}

// Sorted monster names, cached on the first call. Sixteen full lines from 0x000 to 0x190 give
// 0x1A0 = 416 codes. Mixed-case entries such as "ElDeR cHaOs GoD" fold to lower case for
// comparison, so they sort among the other names beginning with e.
const std::vector<NamedCode>& SortedMonsterList() {
  static const std::vector<NamedCode> list = SortByName(kMonsterNames.data(), kMonsterNames.size());
  return list;
}

// Re-encodes every input byte as the Unicode code point of the same value, which is the Latin-1
// mapping. The output is between one and two times the input length. There is no failure path:
// every byte value has an encoding, and an empty input gives an empty string.
std::string Latin1ToUtf8(std::string_view bytes) {
  std::string out;
  for (char c : bytes) {
    // The cast is needed because char may be signed. In that case, the byte 0xE9 would read as
    // -23, pass the test below, and be copied unchanged instead of being encoded.
    const auto b = static_cast<unsigned char>(c);
    // Bytes below 0x80 are ASCII, and their UTF-8 form is the same single byte.
    if (b < 0x80) {
      out += c;
    } else {
      // For a byte from 0x80 to 0xFF, shifting right by 6 gives 2 or 3, so the lead byte is always
      // 0xC2 or 0xC3. Taking 0xE9 as an example: 0xE9 >> 6 = 3, so the lead byte is 0xC3.
      out += static_cast<char>(0xC0 | (b >> 6));
      // The low six bits go into a continuation byte. Continuing the example, 0xE9 & 0x3F = 0x29,
      // and 0x80 | 0x29 = 0xA9, so 0xE9 becomes the two bytes C3 A9.
      out += static_cast<char>(0x80 | (b & 0x3F));
    }
  }
  // The string grows as bytes are appended, since no capacity is reserved in advance. Byte order
  // follows the input exactly.
  return out;
}

}  // namespace tovarin
