// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: the Tovarin-32 developers
#include "editor/pages/history_texts.h"

namespace tovarin {

// Four stages in kHistoryTextCount-long rows: 0 early childhood, 1 childhood, 2 youth, 3 young
// adulthood. Within a stage, item v is the text for stored value v. HistoryPage turns row s into
// the lookup list of stage s and shows item v for a recorded value v, so reordering, adding or
// removing a text changes which text every saved value shows. A text stays one string literal even
// when split across lines, because adjacent literals are joined.
const std::array<std::array<std::string_view, kHistoryTextCount>, 4> kHistoryTexts = {{
    // Early childhood
    {{
        "Your parents were poor, but they loved you dearly. There were days when the cupboard was bare and "
        "you went to bed hungry, yet you never doubted that you were wanted.",
        "You were born to honest, hard-working parents of the lower class. They toiled from dawn to dusk, "
        "but for all their labour they never got very far in the world.",
        "Your parents belonged to the middle class. Your father was a craftsman of middling talent, and his "
        "workshop kept the family fed and clothed, if never much more.",
        "You were born into a noble house. Your parents were rich and widely respected, and you grew up "
        "among servants, fine clothes and polite company.",
        "Your parents were travelling adventurers, and good ones. Their skill and their wits served them "
        "well, and the family prospered on the road.",
        "Your parents made their living as travelling adventurers. Their ventures brought in enough to get "
        "by, and now and then a little more.",
        "Your father was the master of a guild. Your family was wealthy, and its name was known throughout "
        "the town.",
        "Your mother was a mighty enchantress who never took a husband. Your father was a humble shepherd "
        "who tended his flock in the hills near her tower.",
        "Your father was an accomplished hunter and a seasoned warrior. The tribe respected him, and his "
        "skill kept your family fairly wealthy.",
        "Your mother was a wise shaman and a gifted healer. Where your father came from, nobody could ever "
        "tell you; his origins remain a mystery.",
    }},
    // Childhood
    {{
        "You spent much of your childhood alone. You had no friends to share your games with, and those "
        "were sad times.",
        "Your parents cared for you well. You remember your childhood as a happy time.",
        "An uncle of yours taught you the history and the lore of your people. The other children gathered "
        "round whenever you retold his stories, and they made you quite popular.",
        "Your parents were cruel and hated you. They tortured you for the smallest fault, and your "
        "childhood was a long torment.",
        "Your childhood was full of happy days. Your parents did all they could to make your life "
        "comfortable and easy.",
        "As you grew up, your parents' luck turned and their wealth dwindled away. Those were harsh times "
        "for the whole family.",
        "You were a credit to your family. The people around you loved you and spoke well of you.",
        "The world fascinated you. You were curious about everything and always ready for an adventure.",
        "The other children of the tribe never accepted you. You grew up lonely, at the edge of their "
        "games.",
        "You were an active child. You spent your days imitating the hunters and warriors of the tribe.",
    }},
    // Youth
    {{
        "You spent much of your youth in the wilds. You explored the forests and the hills and learned to "
        "enjoy the beauty of nature.",
        "You worked hard, determined to become rich and famous one day. It left you little time to play.",
        "A long and serious illness struck you in your youth. You recovered, but it left you weakened in "
        "body and spirit.",
        "You had great fun with the other children, and they followed you gladly. You were a natural "
        "leader.",
        "You loved every kind of competition. You were a very active child, always running, climbing and "
        "wrestling.",
        "You were lazy and neglected your duties. Your parents were deeply unhappy with you.",
        "You often watched adventurers setting out on their journeys. The sight fired your imagination, "
        "and you dreamed of following them.",
        "Your parents sent you on many small journeys to the nearby towns. On the way you made many "
        "friends.",
        "You travelled to the nearby tribes and traded with them. From them you learned much about the "
        "world outside.",
        "You strove to become the best warrior of your tribe. The training made you strong and nimble.",
    }},
    // Young adulthood
    {{
        "For a long time you searched for a purpose in life. At last you made up your mind and chose your "
        "path.",
        "Your destiny had been clear to you since your early years. Your grandfather supported you, and "
        "with his help you found a trainer.",
        "After trouble with your parents you left home. For years you wandered the country.",
        "You studied under a renowned master who was harsh and unjust. Your years as his apprentice were "
        "terrible.",
        "You pursued your goal with steady determination. You never strayed from your path.",
        "You were a credit to your family, and your parents helped you with every means they had.",
        "You worked hard to pay for your apprenticeship. In the end you reached your goal.",
        "You tried many occupations before you settled on one. Along the way you gathered a broad store of "
        "lore.",
        "You drifted away from the traditional members of your tribe. You longed to see the world beyond "
        "its lands.",
        "Your family was killed in a raid. The loss left you embittered and hungry for vengeance.",
    }},
}};

}  // namespace tovarin
