#include "RecordsColumns.h"

const TCsvColumnNames kCsvColumns[kCsvColumnCount] = {
    {TCsvColumn::Name, "姓名", nullptr, false},
    {TCsvColumn::Date, "日期時間", "日期", true},
    {TCsvColumn::Height, "身高(公分)", "身高", true},
    {TCsvColumn::Weight, "體重(公斤)", "體重", true},
    {TCsvColumn::Figure, "BMI", nullptr, false},
    {TCsvColumn::Category, "分類", nullptr, false},
    {TCsvColumn::Standard, "標準", nullptr, false},
    {TCsvColumn::Age, "年齡(歲)", "年齡", true},
    {TCsvColumn::Months, "月數", nullptr, true},
    {TCsvColumn::Sex, "性別", nullptr, true},
    {TCsvColumn::Waist, "腰圍(公分)", "腰圍", true},
};
