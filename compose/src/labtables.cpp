#include "tavremik/compose.h"

namespace tavremik {
namespace {

struct TableData {
    std::u16string_view heading;
    std::span<const LabTableLine> lines;
};

// Gaps are the stored counts of spaces; they line the columns up only roughly in a
// proportional font and are never computed from text widths.
constexpr LabTableLine kTable1[] = {
    {u"Альбумин", 24, u"3,6 - 5 г%", 25, u"36 - 50 г/л"},
    {u"Аммиак плазмы", 12, u"19 - 43 ммоль/л", 13, u"19 - 43 ммоль/л"},
    {u"Белок общий", 19, u"6,5 - 8,5 мг%", 19, u"65 - 85 г/л"},
    {u"Билирубин общий", 8, u"0,2 - 1,3 г%", 21, u"3,4 - 22,2  ммоль/л"},
    {u"Билирубин прямой", 6, u"0 - 0,02 мг%", 20, u"0 - 3,4 ммоль/л"},
    {u"Витамин В 12", 18, u"200 - 800 нг/мл", 14, u"1,48 - 590 нмоль/л"},
    {u"Гаптоглобин", 19, u"44 - 303 нг%", 20, u"0,44 - 3,03 г/л"},
    {u"Глюкоза плазмы", -1, {}, -1, {}},
    {u"натощак", 28, u"65 - 110 мг%", 19, u"3,58 - 6,05 ммоль/л"},
    {u"Гликозированный", -1, {}, -1, {}},
    {u"гемоглобин", 21, u"4,4 - 6,3 %", -1, {}},
    {u"Железо общее", 15, u"50 - 175 мкг %", 16, u"9,0 - 31,3 ммоль/л"},
    {u"Железосвязывающая", -1, {}, -1, {}},
    {u"способность", 20, u"250 - 450 мкг %", 15, u"44,8 - 80,6 ммоль/л"},
    {u"Насыщение железом", -1, {}, -1, {}},
    {u"трансферина", 18, u"20 - 50% г %", -1, {}},
    {u"Калий плазмы", 17, u"3,3 - 4,9 ммоль/л", 12, u"3,3 - 4,9 ммоль/л"},
    {u"Кальций общий ", 14, u"8,9 - 10,3 мг%", 18, u"2,23 - 2,57 ммоль/л"},
    {u"Кальций свободный ", 4, u"4,6 - 5,1 мг%", 20, u"1,15 - 1,267 ммоль/л"},
    {u"Креатинин ", 23, u"0,5 - 1,7 мг%", 20, u"44 - 150 ммоль/л"},
    {u"Магний", 31, u"1,3 - 2,2 мэкв/л", 16, u"0,65 - 1,1 ммоль/л"},
    {u"Медь(общая)", 19, u"11,0 - 24,3 мкмоль/л", -1, {}},
    {u"Мочевая к-та", 18, u"3,0 - 8,0мг%", 22, u"179 - 476 мкмоль/л"},
    {u"Натрий", 30, u"135 - 145 ммоль/л г%", 6, u"135 - 145 ммоль/л "},
    {u"Триглицериды", -1, {}, -1, {}},
    {u"натощак", 26, u"< 250 мг%", 26, u"< 2,83 ммоль/л"},
    {u"Ферритин муж.", 14, u"36 - 262 нг/мл", 19, u"81 - 590 нмоль/л"},
    {u"                 жен.", 19, u"10 - 155 нг/мл", 20, u"23 - 349 нмоль/л"},
    {u"Фоливая к-та ", -1, {}, -1, {}},
    {u"в плазме", 25, u"1,7 - 12,6 нг/мл", 18, u"3,9 - 28,6 нмоль/л"},
    {u"Хлориды", 25, u"97 - 110 ммоль/л", 15, u"97 - 110 ммоль/л"},
    {u"Холестерин", 19, u"< 200 мг%", 25, u"< 5,18 ммоль/л"},
    {u"ХЛ ПВП", 29, u"27 - 98  мг%", 25, u"0,70 - 2,54 моль/л"},
    {u"Церулоплазмин", 10, u"21 - 53  мг%", 25, u"1,3 - 3,3 ммоль/л"},
};

constexpr LabTableLine kTable2[] = {
    {u"Гастрин натощак", 10, u"0 - 130 нг/мл", 18, u"0 - 130 нг/мл"},
    {u"Инсулин натощак", 9, u"5 - 25 ммэ/л", 19, u"36 - 180 нмоль/л"},
    {u"Паратириоидный", -1, {}, -1, {}},
    {u"гормон", 32, u"4 - 9 мк экв/мл", 19, {}},
    {u"Тироксин общий (Т4)", 3, u"3 - 12 мг%", 23, u"39 - 155 нмоль/л"},
    {u"Тироксин свобод.", 9, u"1,0 - 2,3 нг%", 19, u"13 - 30 нмоль/л"},
    {u"Трийодтиронин (Т3)", 4, u"80 - 200 нг%", 19, u"1,2 - 3,1 нмоль/л"},
    {u"Тиреотропный ", -1, {}, -1, {}},
    {u"гормон", 32, u"0,45 - 6,2 мк МЭ/мл", 6, u"0,45 - 6,2 м МЭ/л"},
};

constexpr LabTableLine kTable3[] = {
    {u"Амилаза", 28, u"35 - 118 мэ/л", 16, u"0,58 - 1,97 мккат/л"},
    {u"АлАТ", 36, u"7 - 53 мэ/л", 20, u"0,12 - 0,88 мккат/л"},
    {u"АсАТ", 36, u"14 - 47 мэ/л", 18, u"0,18 - 0,78 мккат/л"},
    {u"Гамма ГТП", -1, {}, -1, {}},
    {u"мужчины", 28, u"20 - 76 мэ/л", 18, u"0,33 - 1,27 мккат/л"},
    {u"женщины", 28, u"12 - 54 мэ/л", 18, u"0,2 - 0,9 мккат/л"},
    {u"КФК", -1, {}, -1, {}},
    {u"мужчины", 28, u"30 - 220 мэ/л", 16, u"0,5 - 3,67 мккат/л"},
    {u"женщины", 28, u"20 - 170 мэ/л", 16, u"0,33 - 2,83 мккат/л"},
    {u"ЛДГ", 39, u"90 - 280 мэ/л", 16, u"1,50 - 4,67 мккат/л"},
    {u"Липаза", 31, u"2,3 - 20 мэ/л", 18, u"0,38 - 33,3 мккат/л"},
    {u"Щелочная ф-за", 14, u"38 - 126 мэ/л", 17, u"0,63 - 2,10 мккат/л"},
};

constexpr LabTableLine kTable4[] = {
    {u"Амилаза", 27, u"0,04 - 0,30 МЭ/мин", 5, u"0,67 - 5,00 нкат/мин"},
    {u"Белок", 33, u"0 - 150 мг/сут", 15, u"0 - 1,50 ммоль/сут"},
    {u"Кальций", 28, u"0 - 250 мг/сут", 15, u"0 - 6,25 ммоль/сут"},
    {u"Креатинин", -1, {}, -1, {}},
    {u"мужчины", 27, u"1,0 - 2,0 мг/сут", 13, u"8,8 - 17,7 ммоль/сут"},
    {u"женщины", 27, u"0,6 - 1,5 мг/сут", 13, u"5,3 - 19,3 ммоль/сут"},
    {u"Оксалаты", 25, u"10 - 40 мг/сут", 15, u"114 - 145 нмоль/сут"},
    {u"Копропорфирин", 11, u"0 - 72 мкг/сут", 15, u"0 - 110 нмоль/сут"},
    {u"Уропорфирин", 16, u"0 - 27 мкг/сут", 15, u"0 - 32 нмоль/сут"},
};

constexpr LabTableLine kTable5[] = {
    {u"Время", -1, {}, -1, {}},
    {u"кровотечения", 16, u"2,5 - 9,5 мин", 17, u"150 - 570 е"},
    {u"Продукты ", -1, {}, -1, {}},
    {u"деградации ", -1, {}, -1, {}},
    {u"фибрина", 27, u"< 8 мг/мл", -1, {}},
    {u"Протромбиновое", -1, {}, -1, {}},
    {u"время", 34, u"11,3 - 18,5 с", 17, u"11,3 - 18,5 с"},
    {u"Фибриноген", 20, u"150 - 360 мг%  с", 9, u"1,5 - 3,6 г/л"},
};

constexpr LabTableLine kTable6[] = {
    {u"Гематокрит", -1, {}, -1, {}},
    {u"мужчины", 27, u"40,7 - 50,3 %", 17, u"0,407 - 0,503"},
    {u"женщины", 27, u"36,1 - 44,3 %", 17, u"0,361 - 0,443"},
    {u"Гемоглобин", -1, {}, -1, {}},
    {u"мужчины", 27, u"13,8 - 17,2 г%", 17, u"8,56 - 10,7 ммоль/л"},
    {u"женщины", 27, u"12,1 - 15,1 г%", 17, u"7,50 - 9,36 ммоль/л"},
    {u"Лейкоциты", 23, u"3,8 - 9,8 х 10 ^ 3 мкл", 3, u"3,8 - 9,8 х 10 ^ 9 /л"},
    {u"Лимфоциты", 21, u"1,2 - 3,3 х 10 ^ 3 мкл", 3, u"1,2 - 3,3 х 10 ^ 9/л"},
    {u"Моноциты", 25, u"0,2 - 0,7 Х 10 ^ 3 мкл", 3, u"0,2 - 0,7 х 10 ^ 9/ л"},
    {u"Гранулоциты", 18, u"1,8 - 6,6 х 10 ^ 3 мкл", 3, u"1,0 - 6,6 х 10 ^ 9/ л"},
    {u"Ретикулоциты", 16, u"0,5 - 1,5 %", 23, u"0,005 - 0,015"},
    {u"СОЭ", 38, u"0 - 25 мм/ч", -1, {}},
    {u"Тромбоциты", 20, u"190 - 405 х 10^3 мкл ", 3, u"190 - 405 х 10^9 /л"},
    {u"Эритроциты", -1, {}, -1, {}},
    {u"мужчины", 27, u"4,5 - 5,7 х 10^6 мкл", 8, u"4,5 - 5,7 х 10^12 /л"},
    {u"женщины", 27, u"3,9 - 5,0 х 10^6 мкл", 8, u"3,9 - 5,0 х 10^12 /л"},
};

constexpr LabTableLine kTable7[] = {
    {u"IgA", 38, u"91 - 518 мг %", 15, u"0,91 - 5,18 г/л"},
    {u"IgM", 37, u"61 - 355 мг %", 15, u"0,61 - 3,55 г/л"},
    {u"IgG", 37, u"805 - 1830 мг %", 11, u"8,05 - 18,3  г/л"},
    {u"Комплемент общий", 4, u"118 - 226 МЭ/мл", -1, {}},
    {u"С 3", 39, u"77 - 156 мг %", 17, u"0,71 - 15,6  г/л"},
    {u"С 4", 39, u"15 - 39 мг %", 19, u"0,15 - 0,39  г/л"},
};

constexpr TableData kTables[] = {
    {u"ЛАБОРАТОРНЫЕ  ПОКАЗАТЕЛИ", kTable1},
    {u"ГОРМОНЫ  СЫВОРОТКИ", kTable2},
    {u"ФЕРМЕНТЫ  СЫВОРОТКИ", kTable3},
    {u"БИОХИМИЯ  МОЧИ", kTable4},
    {u"С-МА  СВЁРТЫВАЕМОСТИ  КРОВИ", kTable5},
    {u"ОБЩИЙ  АНАЛИЗ  КРОВИ", kTable6},
    {u"ИММУНОЛОГИЧЕСКИЕ  ПОКАЗАТЕЛИ", kTable7},
};

constexpr std::u16string_view kCaptions[] = {
    u"Различные лабораторные показатели", u"Гормоны сыворотки", u"Ферменты сыворотки", u"Биохимия мочи",
    u"Система свёртываемости крови",      u"Общий анализ крови", u"Иммунологические показатели",
};

constexpr std::u16string_view kBreak = u"\r\n";
constexpr std::size_t kHeadingIndent = 70;
constexpr std::size_t kBodyIndent = 20;

const TableData& data(LabTable table)
{
    return kTables[static_cast<std::size_t>(table) - 1];
}

void appendSpaces(std::u16string& text, std::size_t count)
{
    text.append(count, u' ');
}

std::u16string buildTable(const TableData& table)
{
    std::u16string text;
    text.append(kBreak).append(kBreak);
    appendSpaces(text, kHeadingIndent);
    text.append(table.heading).append(kBreak).append(kBreak);
    appendSpaces(text, kBodyIndent);
    text.append(u"Показатель");
    appendSpaces(text, 20);
    text.append(u"Значения");
    appendSpaces(text, 20);
    text.append(u"Значения в СИ").append(kBreak).append(kBreak);
    for (const LabTableLine& line : table.lines) {
        appendSpaces(text, kBodyIndent);
        text.append(line.name);
        if (line.valueGap >= 0)
            appendSpaces(text, static_cast<std::size_t>(line.valueGap));
        text.append(line.value);
        if (line.siGap >= 0)
            appendSpaces(text, static_cast<std::size_t>(line.siGap));
        text.append(line.siValue).append(kBreak);
    }
    appendSpaces(text, kBodyIndent);
    return text;
}

}  // namespace

std::u16string_view labTableHeading(LabTable table)
{
    return data(table).heading;
}

std::u16string_view labTableCaption(LabTable table)
{
    return kCaptions[static_cast<std::size_t>(table) - 1];
}

std::span<const LabTableLine> labTableLines(LabTable table)
{
    return data(table).lines;
}

LabTableSelection labTableBit(LabTable table)
{
    return LabTableSelection().set(static_cast<std::size_t>(table) - 1);
}

LabTableTexts buildLabTables()
{
    LabTableTexts tables;
    for (int n = 1; n <= kLabTableCount; ++n)
        tables.texts[static_cast<std::size_t>(n - 1)] = buildTable(data(static_cast<LabTable>(n)));
    return tables;
}

std::u16string appendLabTables(std::u16string article, const LabTableTexts& tables, LabTableSelection ticked)
{
    for (std::size_t n = 0; n < tables.texts.size(); ++n) {
        if (ticked.test(n))
            article += tables.texts[n];
    }
    return article;
}

}  // namespace tavremik
