// The initial-letter table of GB2312 level 2 comes from the pinyin table
// generator; until it runs, level-2 characters have no initial.
namespace Harmovo {

char gb2312Level2Initial(int /*row*/, int /*column*/)
{
    return 0;
}

}
