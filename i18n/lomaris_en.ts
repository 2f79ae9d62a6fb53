<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="ru_RU">
<context>
    <name>AboutBox</name>
    <message>
        <source>Ломарис. Планирование ежегодного отпуска с учётом выходных и праздничных дней</source>
        <translation>Lomaris. Planning the annual leave around weekends and public holidays</translation>
    </message>
    <message>
        <source>ОК</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>О программе</source>
        <translation>About</translation>
    </message>
    <message>
        <source>Ломарис</source>
        <translation>Lomaris</translation>
    </message>
    <message>
        <source>Планирование ежегодного отпуска</source>
        <translation>Planning the annual leave</translation>
    </message>
    <message>
        <source>с учётом выходных и праздничных дней</source>
        <translation>around weekends and public holidays</translation>
    </message>
</context>
<context>
    <name>BestDates</name>
    <message>
        <source>Лучшие даты</source>
        <translation>Best Dates</translation>
    </message>
    <message>
        <source>Продолжительность, дней:</source>
        <translation>Duration, days:</translation>
    </message>
    <message>
        <source>Части отпуска:</source>
        <translation>Parts of the leave:</translation>
    </message>
    <message>
        <source>например: 14, 7, 7</source>
        <translation>for example: 14, 7, 7</translation>
    </message>
    <message>
        <source>Первый день не раньше:</source>
        <translation>First day not before:</translation>
    </message>
    <message>
        <source>и не позже:</source>
        <translation>and not after:</translation>
    </message>
    <message>
        <source>Выбрать</source>
        <translation>Choose</translation>
    </message>
    <message>
        <source>Закрыть</source>
        <translation>Close</translation>
    </message>
    <message>
        <source>№</source>
        <translation>No.</translation>
    </message>
    <message>
        <source>Дней</source>
        <translation>Days</translation>
    </message>
    <message>
        <source>Первый день</source>
        <translation>First day</translation>
    </message>
    <message>
        <source>Последний день</source>
        <translation>Last day</translation>
    </message>
    <message>
        <source>Последний рабочий день</source>
        <translation>Last working day</translation>
    </message>
    <message>
        <source>Первый рабочий день</source>
        <translation>First working day</translation>
    </message>
    <message>
        <source>Дней отдыха</source>
        <translation>Days of rest</translation>
    </message>
    <message>
        <source>Отдыха на день отпуска</source>
        <translation>Rest per day of leave</translation>
    </message>
    <message>
        <source>Дней начала отпуска: %1. Выше — те, что дают больше дней отдыха.</source>
        <translation>Start days: %1. Those giving more days of rest come first.</translation>
    </message>
    <message>
        <source>Лучшие размещения частей: %1. Под каждым — его части.</source>
        <translation>Best placements of the parts: %1. Each is followed by its parts.</translation>
    </message>
    <message>
        <source>Части отпуска записываются числами через запятую, например: 14, 7, 7.</source>
        <translation>Write the parts of the leave as numbers separated by commas, for example: 14, 7, 7.</translation>
    </message>
    <message>
        <source>Продолжительность отпуска и каждой его части — от 1 до 2800 дней.</source>
        <translation>The leave and each of its parts last from 1 to 2800 days.</translation>
    </message>
    <message>
        <source>Последний день периода раньше первого.</source>
        <translation>The last day of the period is before the first.</translation>
    </message>
    <message>
        <source>Период не может быть длиннее 3660 дней.</source>
        <translation>The period cannot be longer than 3660 days.</translation>
    </message>
    <message>
        <source>Частей отпуска не может быть больше 16.</source>
        <translation>A leave cannot have more than 16 parts.</translation>
    </message>
    <message>
        <source>Хотя бы одна из частей отпуска должна быть не меньше 14 дней (статья 125 Трудового кодекса).</source>
        <translation>At least one part of the leave must be 14 days or longer (Labour Code, article 125).</translation>
    </message>
    <message>
        <source>Слишком много вариантов: сократите период или число разных частей.</source>
        <translation>Too many variants: shorten the period or use fewer different parts.</translation>
    </message>
    <message>
        <source>Части не помещаются в период: каждая начинается в нём, и между частями нужен хотя бы один рабочий день.</source>
        <translation>The parts do not fit into the period: each must start in it, with at least one working day between parts.</translation>
    </message>
    <message>
        <source>Ни один отпуск с начала в этом периоде не кончается до 31 декабря 9999 года.</source>
        <translation>No leave starting in this period ends before 31 December 9999.</translation>
    </message>
    <message>
        <source>«Выбрать» возьмёт первую часть: с %1, дней: %2.</source>
        <translation>&quot;Choose&quot; takes the first part: from %1, days: %2.</translation>
    </message>
    <message>
        <source>«Выбрать» возьмёт эту часть: с %1, дней: %2.</source>
        <translation>&quot;Choose&quot; takes this part: from %1, days: %2.</translation>
    </message>
    <message>
        <source>часть %1 из %2</source>
        <translation>part %1 of %2</translation>
    </message>
</context>
<context>
    <name>CalendarExport</name>
    <message>
        <source>Экспорт в календарь</source>
        <translation>Export to Calendar</translation>
    </message>
    <message>
        <source>Календарь iCalendar (*.ics)</source>
        <translation>iCalendar calendar (*.ics)</translation>
    </message>
    <message>
        <source>Отпуск нельзя сохранить в файл календаря: его даты лежат вне календаря программы (с 01.01.0100 по 31.12.9999).</source>
        <translation>The leave cannot be saved to a calendar file: its dates lie outside the program&apos;s calendar (01.01.0100 to 31.12.9999).</translation>
    </message>
    <message>
        <source>Отпуск нельзя сохранить в файл календаря: он должен закончиться не позже 30.12.9999. Событие в файле календаря заканчивается на следующий день после отпуска, а даты позже 31.12.9999 файл календаря не хранит.</source>
        <translation>The leave cannot be saved to a calendar file: it must end no later than 30.12.9999. The event in a calendar file ends on the day after the leave, and a calendar file holds no date after 31.12.9999.</translation>
    </message>
    <message>
        <source>Не удалось сохранить отпуск в файл календаря %1: %2.</source>
        <translation>Could not save the leave to the calendar file %1: %2.</translation>
    </message>
    <message>
        <source>Прежний файл не изменён.</source>
        <translation>The previous file is unchanged.</translation>
    </message>
    <message>
        <source>Отпуск</source>
        <translation>Leave</translation>
    </message>
    <message>
        <source>отпуск-%1.ics</source>
        <translation>leave-%1.ics</translation>
    </message>
    <message>
        <source>календарь</source>
        <translation>calendar</translation>
    </message>
    <message>
        <source>Последний рабочий день: </source>
        <translation>Last working day: </translation>
    </message>
    <message>
        <source>Первый рабочий день: </source>
        <translation>First working day: </translation>
    </message>
</context>
<context>
    <name>CalendarView</name>
    <message>
        <source>Календарь отпуска</source>
        <translation>Leave Calendar</translation>
    </message>
    <message>
        <source>Копировать</source>
        <translation>Copy</translation>
    </message>
    <message>
        <source>Экспорт в календарь...</source>
        <translation>Export to Calendar...</translation>
    </message>
    <message>
        <source>День отпуска, входит в продолжительность</source>
        <translation>Day of leave, counted in its duration</translation>
    </message>
    <message>
        <source>День отпуска, не входит в продолжительность</source>
        <translation>Day of leave, not counted in its duration</translation>
    </message>
    <message>
        <source>Выходной день</source>
        <translation>Day off</translation>
    </message>
    <message>
        <source>Праздничный день</source>
        <translation>Public holiday</translation>
    </message>
    <message>
        <source>Перенесённый выходной</source>
        <translation>Moved day off</translation>
    </message>
    <message>
        <source>Рабочая суббота или воскресенье</source>
        <translation>Working Saturday or Sunday</translation>
    </message>
    <message>
        <source>Последний рабочий день перед отпуском</source>
        <translation>Last working day before the leave</translation>
    </message>
    <message>
        <source>Первый рабочий день после отпуска</source>
        <translation>First working day after the leave</translation>
    </message>
    <message>
        <source>Обозначения</source>
        <translation>Legend</translation>
    </message>
    <message>
        <source>Закрыть</source>
        <translation>Close</translation>
    </message>
    <message>
        <source>день отпуска</source>
        <translation>day of leave</translation>
    </message>
    <message>
        <source>день отпуска, не входит в продолжительность</source>
        <translation>day of leave, not counted in its duration</translation>
    </message>
    <message>
        <source>праздничный день</source>
        <translation>public holiday</translation>
    </message>
    <message>
        <source>перенесённый выходной</source>
        <translation>moved day off</translation>
    </message>
    <message>
        <source>выходной</source>
        <translation>day off</translation>
    </message>
    <message>
        <source>рабочая суббота</source>
        <translation>working Saturday</translation>
    </message>
    <message>
        <source>рабочее воскресенье</source>
        <translation>working Sunday</translation>
    </message>
    <message>
        <source>рабочий выходной день</source>
        <translation>working day off</translation>
    </message>
    <message>
        <source>последний рабочий день перед отпуском</source>
        <translation>last working day before the leave</translation>
    </message>
    <message>
        <source>первый рабочий день после отпуска</source>
        <translation>first working day after the leave</translation>
    </message>
    <message>
        <source>рабочий день</source>
        <translation>working day</translation>
    </message>
    <message>
        <source>Лучшие даты...</source>
        <translation>Best Dates...</translation>
    </message>
    <message>
        <source>Остаток отпуска...</source>
        <translation>Leave Balance...</translation>
    </message>
</context>
<context>
    <name>CoveredYears</name>
    <message>
        <source>нет</source>
        <translation>none</translation>
    </message>
</context>
<context>
    <name>DatePicker</name>
    <message>
        <source>Выбор даты</source>
        <translation>Choose a Date</translation>
    </message>
    <message>
        <source>Отмена</source>
        <translation>Cancel</translation>
    </message>
</context>
<context>
    <name>LeaveBalance</name>
    <message>
        <source>Остаток отпуска</source>
        <translation>Leave Balance</translation>
    </message>
    <message>
        <source>Дата &amp;приёма:</source>
        <translation>&amp;Hire date:</translation>
    </message>
    <message>
        <source>Дней отпуска в &amp;год:</source>
        <translation>Leave days per &amp;year:</translation>
    </message>
    <message>
        <source>Не входит в стаж, дающий право на отпуск</source>
        <translation>Not counted towards the service that earns leave</translation>
    </message>
    <message>
        <source>&amp;Вид:</source>
        <translation>&amp;Type:</translation>
    </message>
    <message>
        <source>&amp;с:</source>
        <translation>&amp;from:</translation>
    </message>
    <message>
        <source>п&amp;о:</source>
        <translation>t&amp;o:</translation>
    </message>
    <message>
        <source>Добавить пер&amp;иод</source>
        <translation>Add &amp;Period</translation>
    </message>
    <message>
        <source>&amp;Удалить</source>
        <translation>&amp;Remove</translation>
    </message>
    <message>
        <source>Уд&amp;алить</source>
        <translation>Remo&amp;ve</translation>
    </message>
    <message>
        <source>Использованные отпуска</source>
        <translation>Leave taken</translation>
    </message>
    <message>
        <source>На&amp;чало:</source>
        <translation>Fro&amp;m:</translation>
    </message>
    <message>
        <source>&amp;дней:</source>
        <translation>&amp;days:</translation>
    </message>
    <message>
        <source>Добавить о&amp;тпуск</source>
        <translation>Add &amp;Leave</translation>
    </message>
    <message>
        <source>Добавить теку&amp;щий отпуск</source>
        <translation>Add &amp;Current Leave</translation>
    </message>
    <message>
        <source>&amp;Рабочие годы:</source>
        <translation>&amp;Working years:</translation>
    </message>
    <message>
        <source>Остаток &amp;на:</source>
        <translation>&amp;Balance on:</translation>
    </message>
    <message>
        <source>Уво&amp;льнение, последний рабочий день:</source>
        <translation>Leavi&amp;ng, last working day:</translation>
    </message>
    <message>
        <source>Закрыть</source>
        <translation>Close</translation>
    </message>
    <message>
        <source>отпуск без сохранения зарплаты (сверх 14 дней в рабочем году)</source>
        <translation>unpaid leave (over 14 days in a working year)</translation>
    </message>
    <message>
        <source>отпуск по уходу за ребёнком</source>
        <translation>childcare leave</translation>
    </message>
    <message>
        <source>прогул, отстранение от работы</source>
        <translation>unauthorised absence, suspension from work</translation>
    </message>
    <message>
        <source>Вид</source>
        <translation>Type</translation>
    </message>
    <message>
        <source>С</source>
        <translation>From</translation>
    </message>
    <message>
        <source>По</source>
        <translation>To</translation>
    </message>
    <message>
        <source>Дней</source>
        <translation>Days</translation>
    </message>
    <message>
        <source>Год</source>
        <translation>Year</translation>
    </message>
    <message>
        <source>Не в стаже</source>
        <translation>Not counted</translation>
    </message>
    <message>
        <source>Месяцев</source>
        <translation>Months</translation>
    </message>
    <message>
        <source>Заработано</source>
        <translation>Earned</translation>
    </message>
    <message>
        <source>Использовано</source>
        <translation>Used</translation>
    </message>
    <message>
        <source>Остаток</source>
        <translation>Balance</translation>
    </message>
    <message>
        <source>%1 — раньше даты приёма: отпуск ещё не заработан.</source>
        <translation>%1 is before the hire date: no leave has been earned yet.</translation>
    </message>
    <message>
        <source>На %1: месяцев стажа в рабочем году %2 (рабочий год с %3 по %4); заработано %5 дн., использовано %6 дн., остаток %7 дн.</source>
        <translation>On %1: months of service in the working year from %3 to %4: %2; earned %5 days, used %6 days, %7 days left.</translation>
    </message>
    <message>
        <source>Первый отпуск положен с %1 (через шесть месяцев работы).</source>
        <translation>The first leave is due from %1 (after six months of work).</translation>
    </message>
    <message>
        <source>Отпуск с %1 начат раньше, чем положен первый отпуск (с %2): только по соглашению или тем, кого называет статья 122 ТК РФ.</source>
        <translation>The leave from %1 starts before the first leave is due (from %2): this is allowed only by agreement or for those named in article 122 of the Labour Code.</translation>
    </message>
    <message>
        <source>При увольнении %1 компенсация за неиспользованный отпуск: %2 дн. — по отработанным месяцам последнего рабочего года (%3 мес.).</source>
        <translation>Leaving on %1: compensation for unused leave is %2 days, pro rata for the last working year (months worked: %3).</translation>
    </message>
    <message>
        <source>При увольнении %1 компенсация за неиспользованный отпуск: %2 дн. — в последнем рабочем году отработано %3 мес., не меньше 11: он даёт полный отпуск.</source>
        <translation>Leaving on %1: compensation for unused leave is %2 days: %3 months were worked in the last working year, which is at least 11, so it earns the full leave.</translation>
    </message>
    <message>
        <source> Отрицательное число — дни отпуска, использованные авансом.</source>
        <translation> A negative number means days of leave taken in advance.</translation>
    </message>
    <message>
        <source>Не удалось сохранить данные об отпуске в файл «%1»: %2</source>
        <translation>Could not save the leave data to the file &quot;%1&quot;: %2</translation>
    </message>
    <message>
        <source>Файл «%1» повреждён (строка %2): данные об отпуске начаты заново, а файл будет заменён при закрытии окна.</source>
        <translation>The file &quot;%1&quot; is damaged (line %2): the leave data have been reset, and the file will be replaced when the window is closed.</translation>
    </message>
</context>
<context>
    <name>LeaveNotes</name>
    <message>
        <source>Отпуск с %1 по %2, количество дней: %3</source>
        <translation>Leave from %1 to %2, number of days: %3</translation>
    </message>
    <message>
        <source>Попытка установить выходной или праздничный день в качестве последнего рабочего дня. Исправлено.</source>
        <translation>A day off or public holiday was set as the last working day. Corrected.</translation>
    </message>
    <message>
        <source>Попытка установить выходной или праздничный день в качестве первого рабочего дня. Исправлено.</source>
        <translation>A day off or public holiday was set as the first working day. Corrected.</translation>
    </message>
    <message>
        <source>Начало отпуска установлено на выходной или праздничный день.</source>
        <translation>The leave starts on a day off or public holiday.</translation>
    </message>
    <message>
        <source>Конец отпуска установлен на выходной или праздничный день.</source>
        <translation>The leave ends on a day off or public holiday.</translation>
    </message>
    <message>
        <source>В период отпуска попадает праздничный день, выпадающий на выходной день.</source>
        <translation>A public holiday that falls on a day off lies within the leave.</translation>
    </message>
    <message>
        <source>В период отпуска попадает праздничный день.</source>
        <translation>A public holiday lies within the leave.</translation>
    </message>
    <message>
        <source>Первый рабочий день после отпуска — рабочая суббота.</source>
        <translation>The first working day after the leave is a working Saturday.</translation>
    </message>
    <message>
        <source>Первый рабочий день после отпуска — рабочее воскресенье.</source>
        <translation>The first working day after the leave is a working Sunday.</translation>
    </message>
    <message>
        <source>Первый рабочий день после отпуска — рабочий день, перенесённый с выходного.</source>
        <translation>The first working day after the leave is a working day moved from a day off.</translation>
    </message>
    <message>
        <source>Производственный календарь на %1 год не загружен: переносы выходных не учтены.</source>
        <translation>The production calendar for %1 is not loaded: moved days off are not taken into account.</translation>
    </message>
    <message>
        <source>Производственный календарь на %1 годы не загружен: переносы выходных не учтены.</source>
        <translation>The production calendar for %1 is not loaded: moved days off are not taken into account.</translation>
    </message>
    <message>
        <source>даты за пределами календаря</source>
        <translation>a date beyond the calendar</translation>
    </message>
    <message>
        <source>дату за пределами календаря</source>
        <translation>a date beyond the calendar</translation>
    </message>
    <message>
        <source>за пределами календаря</source>
        <translation>beyond the calendar</translation>
    </message>
</context>
<context>
    <name>MainWindow</name>
    <message>
        <source>Расчитать отпуск можно по любому из представленных ниже параметров. Изменяя любой из параметров, Вы мгновенно получаете расчет всех остальных.</source>
        <translation>The leave can be worked out from any of the values below. Change any one of them and all the others follow at once.</translation>
    </message>
    <message>
        <source>Парметры отпуска</source>
        <translation>Leave values</translation>
    </message>
    <message>
        <source>С (включительно):</source>
        <translation>From (inclusive):</translation>
    </message>
    <message>
        <source>по (включительно):</source>
        <translation>to (inclusive):</translation>
    </message>
    <message>
        <source>Продолжительность:</source>
        <translation>Duration:</translation>
    </message>
    <message>
        <source>Сохранять продолжительность</source>
        <translation>Keep the duration</translation>
    </message>
    <message>
        <source>Последний рабочий день:</source>
        <translation>Last working day:</translation>
    </message>
    <message>
        <source>Первый рабочий день:</source>
        <translation>First working day:</translation>
    </message>
    <message>
        <source>Настройки</source>
        <translation>Options</translation>
    </message>
    <message>
        <source>Примечания</source>
        <translation>Notes</translation>
    </message>
    <message>
        <source>Закрыть</source>
        <translation>Close</translation>
    </message>
    <message>
        <source>О программе...</source>
        <translation>About...</translation>
    </message>
    <message>
        <source>Календарь...</source>
        <translation>Calendar...</translation>
    </message>
    <message>
        <source>Ломарис</source>
        <translation>Lomaris</translation>
    </message>
    <message>
        <source>Что это?</source>
        <translation>What&apos;s This?</translation>
    </message>
</context>
<context>
    <name>OptionsDialog</name>
    <message>
        <source>Эта дата уже установлена!</source>
        <translation>This date is already set!</translation>
    </message>
    <message>
        <source>Не удалось добавить дату.</source>
        <translation>Could not add the date.</translation>
    </message>
    <message>
        <source>Загружены годы: </source>
        <translation>Years loaded: </translation>
    </message>
    <message>
        <source>Не удалось загрузить производственный календарь из файла «%1».
%2</source>
        <translation>Could not load the production calendar from the file &quot;%1&quot;.
%2</translation>
    </message>
    <message>
        <source>Производственный календарь прочитан из файла «%1».</source>
        <translation>The production calendar was read from the file &quot;%1&quot;.</translation>
    </message>
    <message>
        <source>Добавлен год: %1.</source>
        <translation>Year added: %1.</translation>
    </message>
    <message>
        <source>Добавлены годы: %1.</source>
        <translation>Years added: %1.</translation>
    </message>
    <message>
        <source>Заменён год: %1.</source>
        <translation>Year replaced: %1.</translation>
    </message>
    <message>
        <source>Заменены годы: %1.</source>
        <translation>Years replaced: %1.</translation>
    </message>
    <message>
        <source>Без изменений: %1.</source>
        <translation>Unchanged: %1.</translation>
    </message>
    <message>
        <source>Загруженный календарь на %1 год удалён: вместо него действует встроенный.</source>
        <translation>The loaded calendar for %1 is removed: the built-in one applies instead.</translation>
    </message>
    <message>
        <source>Загруженный календарь на %1 год удалён: этот год больше не охвачен производственным календарём.</source>
        <translation>The loaded calendar for %1 is removed: the production calendar no longer covers that year.</translation>
    </message>
    <message>
        <source>Изменения будут сохранены при нажатии «ОК».</source>
        <translation>The changes will be saved when you press &quot;OK&quot;.</translation>
    </message>
    <message>
        <source>Не удалось сохранить настройки: файл настроек повреждён, и дни недели прочитаны не полностью. Пожалуйста, переустановите программу.</source>
        <translation>Could not save the settings: the settings file is damaged and the weekdays were not read in full. Please reinstall the program.</translation>
    </message>
    <message>
        <source>Здесь вы можете настроить список выходных и праздничных дней, а также установить дополнителные настройки.</source>
        <translation>Here you can set up the list of days off and public holidays, and further options.</translation>
    </message>
    <message>
        <source>Выходные и праздничные дни</source>
        <translation>Days off and public holidays</translation>
    </message>
    <message>
        <source>Добавить...</source>
        <translation>Add...</translation>
    </message>
    <message>
        <source>Удалить</source>
        <translation>Remove</translation>
    </message>
    <message>
        <source>Включить выходные дни в продолжительность отпуска</source>
        <translation>Count days off in the duration of the leave</translation>
    </message>
    <message>
        <source>Учитывать производственный календарь (переносы выходных)</source>
        <translation>Production calendar (moved days off)</translation>
    </message>
    <message>
        <source>Загружены годы:</source>
        <translation>Years loaded:</translation>
    </message>
    <message>
        <source>Производственный календарь...</source>
        <translation>Production Calendar...</translation>
    </message>
    <message>
        <source>Удалить загруженный год</source>
        <translation>Remove a Loaded Year</translation>
    </message>
    <message>
        <source>ОК</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Отмена</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>Настройки</source>
        <translation>Options</translation>
    </message>
    <message>
        <source>Производственный календарь</source>
        <translation>Production Calendar</translation>
    </message>
    <message>
        <source>Производственный календарь (*.xml *.csv *.txt)</source>
        <translation>Production calendar (*.xml *.csv *.txt)</translation>
    </message>
    <message>
        <source>Текст с табуляциями (*.txt)</source>
        <translation>Tab-separated text (*.txt)</translation>
    </message>
    <message>
        <source>Все файлы (*)</source>
        <translation>All files (*)</translation>
    </message>
</context>
<context>
    <name>ProductionCalendarFile</name>
    <message>
        <source>январь</source>
        <translation>January</translation>
    </message>
    <message>
        <source>февраль</source>
        <translation>February</translation>
    </message>
    <message>
        <source>март</source>
        <translation>March</translation>
    </message>
    <message>
        <source>апрель</source>
        <translation>April</translation>
    </message>
    <message>
        <source>май</source>
        <translation>May</translation>
    </message>
    <message>
        <source>июнь</source>
        <translation>June</translation>
    </message>
    <message>
        <source>июль</source>
        <translation>July</translation>
    </message>
    <message>
        <source>август</source>
        <translation>August</translation>
    </message>
    <message>
        <source>сентябрь</source>
        <translation>September</translation>
    </message>
    <message>
        <source>октябрь</source>
        <translation>October</translation>
    </message>
    <message>
        <source>ноябрь</source>
        <translation>November</translation>
    </message>
    <message>
        <source>декабрь</source>
        <translation>December</translation>
    </message>
    <message>
        <source>из %1 суббот и воскресений месяца в списке выходных нет %2, и все они стали бы рабочими днями. В производственном календаре месяц перечисляет все свои выходные; этот файл, видимо, другая таблица (например, число рабочих дней по месяцам).</source>
        <translation>%2 of the month&apos;s %1 Saturdays and Sundays are missing from its days off, and all of them would become working days. In a production calendar a month lists all its days off; this file seems to be another table (the number of working days per month, say).</translation>
    </message>
    <message>
        <source>кавычка не закрыта.</source>
        <translation>a quote is not closed.</translation>
    </message>
    <message>
        <source>не удалось разобрать «%1»: ожидаются числа дней через запятую, после числа может стоять * или +.</source>
        <translation>cannot read &quot;%1&quot;: day numbers separated by commas are expected, each may be followed by * or +.</translation>
    </message>
    <message>
        <source>не указан ни один день.</source>
        <translation>no day is given.</translation>
    </message>
    <message>
        <source>дня %1 в этом месяце нет.</source>
        <translation>this month has no day %1.</translation>
    </message>
    <message>
        <source>день %1 указан дважды.</source>
        <translation>day %1 is given twice.</translation>
    </message>
    <message>
        <source>Файл пуст.</source>
        <translation>The file is empty.</translation>
    </message>
    <message>
        <source>ожидается XML или таблица CSV, в которой за годом идут двенадцать месяцев: это не производственный календарь.</source>
        <translation>XML or a CSV table with a year followed by twelve months is expected: this is not a production calendar.</translation>
    </message>
    <message>
        <source>В таблице нет ни одного года: за строкой заголовка ничего нет.</source>
        <translation>The table has no year: nothing follows the header line.</translation>
    </message>
    <message>
        <source>ожидаются год и двенадцать месяцев через запятую, а полей здесь %1.</source>
        <translation>a year and twelve months separated by commas are expected, but there are %1 fields here.</translation>
    </message>
    <message>
        <source>год %1 уже был в строке %2.</source>
        <translation>year %1 was already given on line %2.</translation>
    </message>
    <message>
        <source>Строка %1, %2 %3: </source>
        <translation>Line %1, %2 %3: </translation>
    </message>
    <message>
        <source>Строка %1: </source>
        <translation>Line %1: </translation>
    </message>
    <message>
        <source>Файл слишком велик: производственный календарь занимает несколько килобайт, а файлы больше %1 КБ не читаются.</source>
        <translation>The file is too large: a production calendar takes a few kilobytes, and files over %1 KB are not read.</translation>
    </message>
    <message>
        <source>«%1» — это не номер года.</source>
        <translation>&quot;%1&quot; is not a year number.</translation>
    </message>
    <message>
        <source>год %1 вне допустимых пределов %2–%3.</source>
        <translation>year %1 is outside the allowed range %2–%3.</translation>
    </message>
    <message>
        <source>Это двоичный файл, а не производственный календарь: ожидается XML или таблица CSV.</source>
        <translation>This is a binary file, not a production calendar: XML or a CSV table is expected.</translation>
    </message>
    <message>
        <source>Файл в кодировке UTF-16 повреждён: в нём нечётное число байтов.</source>
        <translation>The UTF-16 file is damaged: it has an odd number of bytes.</translation>
    </message>
    <message>
        <source>Файл в кодировке UTF-16 повреждён: в нём есть байты, которые не складываются в знаки.</source>
        <translation>The UTF-16 file is damaged: some of its bytes do not make characters.</translation>
    </message>
    <message>
        <source>Файл не найден.</source>
        <translation>The file was not found.</translation>
    </message>
    <message>
        <source>Это папка, а не файл.</source>
        <translation>This is a folder, not a file.</translation>
    </message>
    <message>
        <source>Это не файл, а именованный канал: календарь читается только из обычного файла.</source>
        <translation>This is a named pipe, not a file: a calendar is read only from a regular file.</translation>
    </message>
    <message>
        <source>Это не файл, а устройство: календарь читается только из обычного файла.</source>
        <translation>This is a device, not a file: a calendar is read only from a regular file.</translation>
    </message>
    <message>
        <source>Нет прав на чтение этого файла.</source>
        <translation>No permission to read this file.</translation>
    </message>
    <message>
        <source>Не удалось открыть файл для чтения.</source>
        <translation>Could not open the file for reading.</translation>
    </message>
    <message>
        <source>Не удалось прочитать файл.</source>
        <translation>Could not read the file.</translation>
    </message>
    <message>
        <source>у дня нет даты (атрибута d).</source>
        <translation>a day has no date (attribute d).</translation>
    </message>
    <message>
        <source>дата «%1» записана не в виде ММ.ДД.</source>
        <translation>the date &quot;%1&quot; is not written as MM.DD.</translation>
    </message>
    <message>
        <source>дня «%1» (месяц.день) в %2 году нет.</source>
        <translation>the day &quot;%1&quot; (month.day) does not exist in %2.</translation>
    </message>
    <message>
        <source>у дня %1 неизвестный тип «%2» (атрибут t): ожидается 1, 2 или 3.</source>
        <translation>day %1 has an unknown type &quot;%2&quot; (attribute t): 1, 2 or 3 is expected.</translation>
    </message>
    <message>
        <source>файл повреждён: нарушена разметка XML.</source>
        <translation>the file is damaged: its XML markup is broken.</translation>
    </message>
    <message>
        <source>В файле нет ни одного элемента XML: это не производственный календарь.</source>
        <translation>The file has no XML element: this is not a production calendar.</translation>
    </message>
    <message>
        <source>ожидался элемент &lt;calendar&gt;, а стоит &lt;%1&gt;: это не производственный календарь.</source>
        <translation>the element &lt;calendar&gt; was expected, but &lt;%1&gt; stands there: this is not a production calendar.</translation>
    </message>
    <message>
        <source>у календаря не указан год (атрибут year).</source>
        <translation>the calendar gives no year (attribute year).</translation>
    </message>
    <message>
        <source>в календаре на %1 год нет списка дней (&lt;days&gt;).</source>
        <translation>the calendar for %1 has no list of days (&lt;days&gt;).</translation>
    </message>
</context>
<context>
    <name>ProductionCalendarStore</name>
    <message>
        <source>Загрузите календарь на этот год заново («Настройки», кнопка «Производственный календарь...») или удалите его (кнопка «Удалить загруженный год»).</source>
        <translation>Load the calendar for this year again (&quot;Options&quot;, button &quot;Production Calendar...&quot;) or remove it (button &quot;Remove a Loaded Year&quot;).</translation>
    </message>
    <message>
        <source>Это папка, а не файл.</source>
        <translation>This is a folder, not a file.</translation>
    </message>
    <message>
        <source>Это не файл, а именованный канал.</source>
        <translation>This is a named pipe, not a file.</translation>
    </message>
    <message>
        <source>Это не файл, а устройство.</source>
        <translation>This is a device, not a file.</translation>
    </message>
    <message>
        <source>Нет прав на чтение этого файла.</source>
        <translation>No permission to read this file.</translation>
    </message>
    <message>
        <source>Не удалось открыть файл для чтения.</source>
        <translation>Could not open the file for reading.</translation>
    </message>
    <message>
        <source>Не удалось прочитать файл.</source>
        <translation>Could not read the file.</translation>
    </message>
    <message>
        <source>Файл слишком велик: в нём ожидается одна строка enabled=1 или enabled=0.</source>
        <translation>The file is too large: it should hold one line, enabled=1 or enabled=0.</translation>
    </message>
    <message>
        <source>Строка %1 не похожа на запись «ключ=значение».</source>
        <translation>Line %1 does not look like &quot;key=value&quot;.</translation>
    </message>
    <message>
        <source>Строка %1: у enabled значение «%2», а ожидается 1 или 0.</source>
        <translation>Line %1: enabled is &quot;%2&quot; where 1 or 0 is expected.</translation>
    </message>
    <message>
        <source>Строка %1: enabled указан второй раз.</source>
        <translation>Line %1: enabled is given a second time.</translation>
    </message>
    <message>
        <source>В нём нет строки enabled=1 или enabled=0.</source>
        <translation>It has no line enabled=1 or enabled=0.</translation>
    </message>
    <message>
        <source>В нём календарь не на %1 год.</source>
        <translation>The calendar in it is not for %1.</translation>
    </message>
    <message>
        <source>Производственный календарь на %1 год не учтён: файл %2 повреждён.
%3
</source>
        <translation>The production calendar for %1 is not used: the file %2 is damaged.
%3
</translation>
    </message>
    <message>
        <source>Переключатель производственного календаря не прочитан: файл %1 повреждён.
%2
Производственный календарь учитывается, как без этого файла; «ОК» в «Настройках» запишет файл заново.</source>
        <translation>The production calendar switch was not read: the file %1 is damaged.
%2
The production calendar is used as it is without that file; &quot;OK&quot; in &quot;Options&quot; writes the file again.</translation>
    </message>
    <message>
        <source>он читается иначе, чем записан.</source>
        <translation>it reads back differently from what was written.</translation>
    </message>
    <message>
        <source>Календарь на %1 год прочитан, но сохранить его так, чтобы программа прочла его снова, не удаётся: %2</source>
        <translation>The calendar for %1 was read, but it cannot be saved so that the program reads it again: %2</translation>
    </message>
    <message>
        <source>Прерванное сохранение настроек не завершено: файл %1 не удалось ни заменить новым, ни вернуть к прежнему (%2).
Настройки прочитаны как есть; «ОК» в «Настройках» сохранит их заново.</source>
        <translation>A save of the settings that was cut short could not be finished: the file %1 could neither take its new contents nor get its old ones back (%2).
The settings were read as they stand; &quot;OK&quot; in &quot;Settings&quot; saves them anew.</translation>
    </message>
</context>
<context>
    <name>SafeWrite</name>
    <message>
        <source>на диске нет места</source>
        <translation>the disk is full</translation>
    </message>
    <message>
        <source>исчерпана дисковая квота</source>
        <translation>the disk quota is exhausted</translation>
    </message>
    <message>
        <source>файл больше, чем система разрешает записать</source>
        <translation>the file is larger than the system allows to write</translation>
    </message>
    <message>
        <source>нет прав на запись</source>
        <translation>no permission to write</translation>
    </message>
    <message>
        <source>система запрещает изменение (файл или папка защищены от изменений)</source>
        <translation>the system forbids the change (the file or folder is protected from changes)</translation>
    </message>
    <message>
        <source>файловая система доступна только для чтения</source>
        <translation>the file system is read-only</translation>
    </message>
    <message>
        <source>ошибка ввода-вывода на диске</source>
        <translation>an input/output error on the disk</translation>
    </message>
    <message>
        <source>папка не найдена</source>
        <translation>the folder was not found</translation>
    </message>
    <message>
        <source>часть пути — файл, а не папка</source>
        <translation>part of the path is a file, not a folder</translation>
    </message>
    <message>
        <source>под этим именем уже есть папка</source>
        <translation>there is already a folder of that name</translation>
    </message>
    <message>
        <source>слишком длинное имя файла</source>
        <translation>the file name is too long</translation>
    </message>
    <message>
        <source>открыто слишком много файлов</source>
        <translation>too many files are open</translation>
    </message>
    <message>
        <source>файл занят другой программой</source>
        <translation>the file is in use by another program</translation>
    </message>
    <message>
        <source>под этим именем не обычный файл, а канал, устройство или сокет</source>
        <translation>that name is not a regular file but a pipe, device or socket</translation>
    </message>
    <message>
        <source>система сообщила об ошибке</source>
        <translation>the system reported an error</translation>
    </message>
</context>
<context>
    <name>SchedulePdf</name>
    <message>
        <source>График отпусков на %1 год</source>
        <translation>Leave schedule for %1</translation>
    </message>
    <message>
        <source>Лист %1 из %2</source>
        <translation>Sheet %1 of %2</translation>
    </message>
    <message>
        <source>График отпусков на %1 год по дням</source>
        <translation>Leave schedule for %1 by day</translation>
    </message>
    <message>
        <source>Подразделение, сотрудник</source>
        <translation>Department, employee</translation>
    </message>
    <message>
        <source>%1 (продолжение)</source>
        <translation>%1 (continued)</translation>
    </message>
</context>
<context>
    <name>SchedulePicture</name>
    <message>
        <source>часть отпуска %1</source>
        <translation>leave part %1</translation>
    </message>
    <message>
        <source>с %1 по %2, %3 дн.</source>
        <translation>from %1 to %2, %3 days</translation>
    </message>
    <message>
        <source>последний рабочий день %1, первый рабочий день %2</source>
        <translation>last working day %1, first working day %2</translation>
    </message>
    <message>
        <source>замечаний: %1</source>
        <translation>issues: %1</translation>
    </message>
    <message>
        <source>в отпуске %1 из %2</source>
        <translation>%1 of %2 on leave</translation>
    </message>
    <message>
        <source>больше допустимого (%1)</source>
        <translation>more than allowed (%1)</translation>
    </message>
    <message>
        <source>праздничный день</source>
        <translation>public holiday</translation>
    </message>
    <message>
        <source>перенесённый выходной</source>
        <translation>moved day off</translation>
    </message>
    <message>
        <source>выходной</source>
        <translation>day off</translation>
    </message>
    <message>
        <source>рабочая суббота</source>
        <translation>working Saturday</translation>
    </message>
    <message>
        <source>рабочее воскресенье</source>
        <translation>working Sunday</translation>
    </message>
    <message>
        <source>рабочий выходной день</source>
        <translation>working day off</translation>
    </message>
    <message>
        <source>рабочий день</source>
        <translation>working day</translation>
    </message>
    <message>
        <source>Отпуск</source>
        <translation>Leave</translation>
    </message>
    <message>
        <source>Праздник в отпуске, не входит в продолжительность</source>
        <translation>Public holiday within the leave, not counted in its duration</translation>
    </message>
    <message>
        <source>Выходной день</source>
        <translation>Day off</translation>
    </message>
    <message>
        <source>Праздничный день</source>
        <translation>Public holiday</translation>
    </message>
    <message>
        <source>Перенесённый выходной</source>
        <translation>Moved day off</translation>
    </message>
    <message>
        <source>Рабочая суббота или воскресенье</source>
        <translation>Working Saturday or Sunday</translation>
    </message>
    <message>
        <source>В отпуске больше допустимого</source>
        <translation>More on leave than allowed</translation>
    </message>
    <message>
        <source>Часть отпуска с замечанием</source>
        <translation>Leave part with an issue</translation>
    </message>
    <message>
        <source>Сотрудник с замечанием</source>
        <translation>Employee with an issue</translation>
    </message>
    <message>
        <source>%1: %2</source>
        <translation>%1: %2</translation>
    </message>
</context>
<context>
    <name>ScheduleText</name>
    <message>
        <source>Структурное подразделение</source>
        <translation>Department</translation>
    </message>
    <message>
        <source>Должность</source>
        <translation>Position</translation>
    </message>
    <message>
        <source>ФИО</source>
        <translation>Full name</translation>
    </message>
    <message>
        <source>Табельный номер</source>
        <translation>Personnel number</translation>
    </message>
    <message>
        <source>Дата начала</source>
        <translation>Start date</translation>
    </message>
    <message>
        <source>Количество дней</source>
        <translation>Number of days</translation>
    </message>
    <message>
        <source>Положено дней</source>
        <translation>Entitled days</translation>
    </message>
    <message>
        <source>январь</source>
        <translation>January</translation>
    </message>
    <message>
        <source>февраль</source>
        <translation>February</translation>
    </message>
    <message>
        <source>март</source>
        <translation>March</translation>
    </message>
    <message>
        <source>апрель</source>
        <translation>April</translation>
    </message>
    <message>
        <source>май</source>
        <translation>May</translation>
    </message>
    <message>
        <source>июнь</source>
        <translation>June</translation>
    </message>
    <message>
        <source>июль</source>
        <translation>July</translation>
    </message>
    <message>
        <source>август</source>
        <translation>August</translation>
    </message>
    <message>
        <source>сентябрь</source>
        <translation>September</translation>
    </message>
    <message>
        <source>октябрь</source>
        <translation>October</translation>
    </message>
    <message>
        <source>ноябрь</source>
        <translation>November</translation>
    </message>
    <message>
        <source>декабрь</source>
        <translation>December</translation>
    </message>
    <message>
        <source>«%1»</source>
        <translation>&quot;%1&quot;</translation>
    </message>
    <message>
        <source>%1–%2</source>
        <translation>%1–%2</translation>
    </message>
    <message>
        <source>, </source>
        <translation>, </translation>
    </message>
    <message>
        <source>%1 и ещё %2</source>
        <translation>%1 and %2 more</translation>
    </message>
    <message>
        <source>Строка %1: </source>
        <translation>Row %1: </translation>
    </message>
    <message>
        <source>Строка %1, столбец %2: </source>
        <translation>Row %1, column %2: </translation>
    </message>
    <message>
        <source>файл не найден</source>
        <translation>the file was not found</translation>
    </message>
    <message>
        <source>под этим именем папка, а не файл</source>
        <translation>that name is a folder, not a file</translation>
    </message>
    <message>
        <source>под этим именем не обычный файл, а канал, устройство или сокет</source>
        <translation>that name is not a regular file but a pipe, device or socket</translation>
    </message>
    <message>
        <source>нет прав на чтение</source>
        <translation>no permission to read</translation>
    </message>
    <message>
        <source>система сообщила об ошибке</source>
        <translation>the system reported an error</translation>
    </message>
    <message>
        <source>система сообщила об ошибке «%1»</source>
        <translation>the system reported the error &quot;%1&quot;</translation>
    </message>
    <message>
        <source>часть с %1</source>
        <translation>the part starting %1</translation>
    </message>
    <message>
        <source>Таблица — не текст CSV: в ней есть нулевые байты (возможно, она сохранена как «Текст Юникода»). Сохраните её как CSV в UTF-8 или в Windows-1251.</source>
        <translation>The table is not CSV text: it contains null bytes (it may have been saved as &quot;Unicode Text&quot;). Save it as CSV in UTF-8 or Windows-1251.</translation>
    </message>
    <message>
        <source>Не удалось прочитать таблицу: %1.</source>
        <translation>Could not read the table: %1.</translation>
    </message>
    <message>
        <source>Таблица пуста: нужна строка заголовка со столбцами %1, %2, %3, %4, %5, %6 (и, если нужно, %7).</source>
        <translation>The table is empty: it needs a header row with the columns %1, %2, %3, %4, %5, %6 (and, if needed, %7).</translation>
    </message>
    <message>
        <source>Строка %1: в заголовке нет столбца %2.</source>
        <translation>Row %1: the header has no column %2.</translation>
    </message>
    <message>
        <source>Строка %1: столбец %2 назван в заголовке дважды (второй раз — %3).</source>
        <translation>Row %1: the header names the column %2 twice (the second time as %3).</translation>
    </message>
    <message>
        <source>полей в строке: %1, а в заголовке: %2.</source>
        <translation>fields in the row: %1, in the header: %2.</translation>
    </message>
    <message>
        <source>кавычка открыта и не закрыта до конца таблицы.</source>
        <translation>a quote is opened and not closed before the end of the table.</translation>
    </message>
    <message>
        <source>кавычка открыта и не закрыта до конца таблицы; строк таблицы после неё, вошедших в эту строку и потерянных: %1.</source>
        <translation>a quote is opened and not closed before the end of the table; table rows after it that were taken into this row and lost: %1.</translation>
    </message>
    <message>
        <source>после закрывающей кавычки поля идёт текст.</source>
        <translation>text follows the closing quote of a field.</translation>
    </message>
    <message>
        <source>строка длиннее %1 байт и не прочитана.</source>
        <translation>the row is longer than %1 bytes and was not read.</translation>
    </message>
    <message>
        <source>пусто.</source>
        <translation>empty.</translation>
    </message>
    <message>
        <source>%1 — не дата вида ГГГГ-ММ-ДД или ДД.ММ.ГГГГ.</source>
        <translation>%1 is not a date in the form YYYY-MM-DD or DD.MM.YYYY.</translation>
    </message>
    <message>
        <source>%1 — не целое число.</source>
        <translation>%1 is not a whole number.</translation>
    </message>
    <message>
        <source>%1 — число вне пределов от %2 до %3.</source>
        <translation>%1 is outside the range from %2 to %3.</translation>
    </message>
    <message>
        <source>текст длиннее %1 знаков.</source>
        <translation>the text is longer than %1 characters.</translation>
    </message>
    <message>
        <source>в таблице больше %1 строк; эта и следующие строки не прочитаны.</source>
        <translation>the table has more than %1 rows; this row and the rows after it were not read.</translation>
    </message>
    <message>
        <source>таб. № %1</source>
        <translation>pers. No. %1</translation>
    </message>
    <message>
        <source>%1 (%2)</source>
        <translation>%1 (%2)</translation>
    </message>
    <message>
        <source>Без подразделения</source>
        <translation>No department</translation>
    </message>
    <message>
        <source>запланировано дней: %1, положено: %2 — на %3 меньше.</source>
        <translation>days planned: %1, entitled: %2 (%3 fewer).</translation>
    </message>
    <message>
        <source>запланировано дней: %1, положено: %2 — на %3 больше.</source>
        <translation>days planned: %1, entitled: %2 (%3 more).</translation>
    </message>
    <message>
        <source>ни одна часть отпуска не длится %1 календарных дней или больше (самая длинная: %2); хотя бы одна часть должна быть не короче %1 дней (ст. 125 ТК РФ).</source>
        <translation>no part of the leave lasts %1 calendar days or longer (the longest: %2); at least one part must be %1 days or longer (Labour Code, article 125).</translation>
    </message>
    <message>
        <source>%1 пересекается с частью с %2 (общие дни: %3).</source>
        <translation>%1 overlaps the part starting %2 (days in common: %3).</translation>
    </message>
    <message>
        <source>%1 начинается сразу после части с %2, которая заканчивается %3, без рабочего дня между ними: это один отпуск.</source>
        <translation>%1 starts right after the part starting %2, which ends on %3, with no working day in between: this is one leave.</translation>
    </message>
    <message>
        <source>%1 начинается не в %2 году.</source>
        <translation>%1 does not start in %2.</translation>
    </message>
    <message>
        <source>%1 заканчивается %2, уже после %3 года.</source>
        <translation>%1 ends on %2, after the end of %3.</translation>
    </message>
    <message>
        <source>%1 начинается в выходной или праздничный день; ближайший рабочий день — %2.</source>
        <translation>%1 starts on a day off or public holiday; the nearest working day is %2.</translation>
    </message>
    <message>
        <source>%1 в отпуске одновременно: до %2, допустимо: %3 (%4).</source>
        <translation>%1: up to %2 on leave at the same time, %3 allowed (%4).</translation>
    </message>
    <message>
        <source>больше всего сотрудников в отпуске одновременно: %1 — %2 (%3).</source>
        <translation>most employees on leave at the same time: %1, on %2 (%3).</translation>
    </message>
    <message>
        <source>%1: %2</source>
        <translation>%1: %2</translation>
    </message>
    <message>
        <source>по %1, на работу %2</source>
        <translation>until %1, back at work %2</translation>
    </message>
    <message>
        <source>Унифицированная форма № Т-7</source>
        <translation>Unified form No. T-7</translation>
    </message>
    <message>
        <source>Утверждена постановлением Госкомстата России от 05.01.2004 № 1</source>
        <translation>Approved by Resolution No. 1 of the State Statistics Committee of Russia of 05.01.2004</translation>
    </message>
    <message>
        <source>Код</source>
        <translation>Code</translation>
    </message>
    <message>
        <source>Форма по ОКУД</source>
        <translation>Form by OKUD</translation>
    </message>
    <message>
        <source>0301020</source>
        <translation>0301020</translation>
    </message>
    <message>
        <source>по ОКПО</source>
        <translation>by OKPO</translation>
    </message>
    <message>
        <source>(наименование организации)</source>
        <translation>(name of the organisation)</translation>
    </message>
    <message>
        <source>Мнение выборного профсоюзного органа от «___» __________ 20__ г. № ____ учтено</source>
        <translation>The opinion of the elected trade union body of &quot;___&quot; __________ 20__ No. ____ has been taken into account</translation>
    </message>
    <message>
        <source>Номер документа</source>
        <translation>Document number</translation>
    </message>
    <message>
        <source>Дата составления</source>
        <translation>Date of preparation</translation>
    </message>
    <message>
        <source>УТВЕРЖДАЮ</source>
        <translation>APPROVED</translation>
    </message>
    <message>
        <source>Руководитель</source>
        <translation>Head</translation>
    </message>
    <message>
        <source>(должность)</source>
        <translation>(position)</translation>
    </message>
    <message>
        <source>(личная подпись)</source>
        <translation>(signature)</translation>
    </message>
    <message>
        <source>(расшифровка подписи)</source>
        <translation>(printed name)</translation>
    </message>
    <message>
        <source>«___» __________ 20__ г.</source>
        <translation>&quot;___&quot; __________ 20__</translation>
    </message>
    <message>
        <source>ГРАФИК ОТПУСКОВ</source>
        <translation>LEAVE SCHEDULE</translation>
    </message>
    <message>
        <source>на %1 год</source>
        <translation>for %1</translation>
    </message>
    <message>
        <source>Должность (специальность, профессия) по штатному расписанию</source>
        <translation>Position (specialty, profession) according to the staff list</translation>
    </message>
    <message>
        <source>Фамилия, имя, отчество</source>
        <translation>Surname, first name, patronymic</translation>
    </message>
    <message>
        <source>количество календарных дней</source>
        <translation>number of calendar days</translation>
    </message>
    <message>
        <source>дата запланированная</source>
        <translation>planned date</translation>
    </message>
    <message>
        <source>дата фактическая</source>
        <translation>actual date</translation>
    </message>
    <message>
        <source>основание (документ)</source>
        <translation>basis (document)</translation>
    </message>
    <message>
        <source>дата предполагаемого отпуска</source>
        <translation>expected leave date</translation>
    </message>
    <message>
        <source>Примечание</source>
        <translation>Note</translation>
    </message>
    <message>
        <source>ОТПУСК</source>
        <translation>LEAVE</translation>
    </message>
    <message>
        <source>ПЕРЕНЕСЕНИЕ ОТПУСКА</source>
        <translation>LEAVE RESCHEDULING</translation>
    </message>
    <message>
        <source>Руководитель кадровой службы</source>
        <translation>Head of HR</translation>
    </message>
    <message>
        <source>График отпусков</source>
        <translation>Leave schedule</translation>
    </message>
    <message>
        <source>Проверка</source>
        <translation>Check</translation>
    </message>
    <message>
        <source>По дням</source>
        <translation>By day</translation>
    </message>
    <message>
        <source>Проверка графика отпусков на %1 год</source>
        <translation>Leave schedule check for %1</translation>
    </message>
    <message>
        <source>№</source>
        <translation>No.</translation>
    </message>
    <message>
        <source>Строка таблицы</source>
        <translation>Table row</translation>
    </message>
    <message>
        <source>Подразделение</source>
        <translation>Department</translation>
    </message>
    <message>
        <source>С</source>
        <translation>From</translation>
    </message>
    <message>
        <source>По</source>
        <translation>To</translation>
    </message>
    <message>
        <source>Замечание</source>
        <translation>Issue</translation>
    </message>
    <message>
        <source>Замечаний нет.</source>
        <translation>No issues.</translation>
    </message>
    <message>
        <source>Отпуска по дням %1 года; допустимо в отпуске одновременно: %2</source>
        <translation>Leave by day in %1; allowed on leave at the same time: %2</translation>
    </message>
    <message>
        <source>Отпуска по дням %1 года</source>
        <translation>Leave by day in %1</translation>
    </message>
    <message>
        <source>Запланировано дней</source>
        <translation>Planned days</translation>
    </message>
    <message>
        <source>В отпуске</source>
        <translation>On leave</translation>
    </message>
    <message>
        <source>О</source>
        <translation>L</translation>
    </message>
    <message>
        <source>О — день отпуска (светлый — не входит в число дней отпуска)</source>
        <translation>L: day of leave (light: not counted in the number of leave days)</translation>
    </message>
    <message>
        <source>серый — выходной; красный заголовок — праздник; оранжевый — перенесённый выходной; зелёный — рабочий выходной</source>
        <translation>grey: day off; red heading: public holiday; orange: moved day off; green: working day off</translation>
    </message>
    <message>
        <source>красным в строке «В отпуске» — рабочие дни, когда в отпуске больше допустимого</source>
        <translation>red in the &quot;On leave&quot; row: working days with more people on leave than allowed</translation>
    </message>
    <message>
        <source>Дата приёма</source>
        <translation>Hire date</translation>
    </message>
    <message>
        <source>Дней в год</source>
        <translation>Days per year</translation>
    </message>
    <message>
        <source>Остаток дней</source>
        <translation>Leave balance</translation>
    </message>
    <message>
        <source>%1 — такого дня в календаре нет.</source>
        <translation>%1: there is no such day in the calendar.</translation>
    </message>
    <message>
        <source>отпуск кончается после 31.12.9999, за пределами календаря.</source>
        <translation>the leave ends after 31.12.9999, beyond the calendar.</translation>
    </message>
    <message>
        <source>%1 — не число дней: нужно целое число или число с одним-двумя знаками после запятой.</source>
        <translation>%1 is not a number of days: a whole number or a number with one or two decimal places is needed.</translation>
    </message>
    <message>
        <source>строка %1</source>
        <translation>row %1</translation>
    </message>
    <message>
        <source>строки %1</source>
        <translation>rows %1</translation>
    </message>
    <message>
        <source>в строке %1</source>
        <translation>in row %1</translation>
    </message>
    <message>
        <source>в строках %1</source>
        <translation>in rows %1</translation>
    </message>
    <message>
        <source>%1 — %2</source>
        <translation>%1 (%2)</translation>
    </message>
    <message>
        <source>табельный номер %1 указан у разных сотрудников: %2. Каждый запланирован отдельно; проверьте номер.</source>
        <translation>personnel number %1 is given for different employees: %2. Each is planned separately; check the number.</translation>
    </message>
    <message>
        <source>; </source>
        <translation>; </translation>
    </message>
    <message>
        <source>%1 указана другая должность, чем в первой строке сотрудника; принята должность из первой строки.</source>
        <translation>%1 the position is not the same as in the employee&apos;s first row; the position from the first row is used.</translation>
    </message>
    <message>
        <source>%1 указано другое число положенных дней, чем в первой строке, где оно есть; принято число из той строки.</source>
        <translation>%1 the number of entitled days is not the same as in the first row that gives it; the number from that row is used.</translation>
    </message>
    <message>
        <source>%1 указана другая дата приёма, чем в первой строке, где она есть; принята дата из той строки.</source>
        <translation>%1 the hire date is not the same as in the first row that gives it; the date from that row is used.</translation>
    </message>
    <message>
        <source>%1 указано другое число дней отпуска в год, чем в первой строке, где оно есть; принято число из той строки.</source>
        <translation>%1 the number of leave days per year is not the same as in the first row that gives it; the number from that row is used.</translation>
    </message>
    <message>
        <source>%1 указан другой остаток дней, чем в первой строке, где он есть; принят остаток из той строки.</source>
        <translation>%1 the leave balance is not the same as in the first row that gives it; the balance from that row is used.</translation>
    </message>
    <message>
        <source>%1 начинается раньше, чем исполнится шесть месяцев непрерывной работы: первый отпуск положен с %2 (ст. 122 ТК РФ); раньше — только по соглашению или тем, кого называет эта статья.</source>
        <translation>%1 starts before six months of continuous work are completed: the first leave is due from %2 (Labour Code, article 122); earlier only by agreement or for those the article names.</translation>
    </message>
    <message>
        <source>%1 длится %2 календарных дней, а к её началу у сотрудника будет %3 дн. (остаток на 1 января и заработанное с тех пор за вычетом более ранних частей).</source>
        <translation>%1 lasts %2 calendar days, but by its start the employee will have %3 days (the balance on 1 January plus what has been earned since, less earlier parts).</translation>
    </message>
    <message>
        <source>В таблице никого нет: под строкой заголовка нет ни одной строки с отпуском.</source>
        <translation>The table lists nobody: there is no row with a leave below the header row.</translation>
    </message>
    <message>
        <source>Производственный календарь не охватывает %1 год: учтены только выходные дни недели и праздники из настроек.</source>
        <translation>The production calendar does not cover %1: only the weekly days off and the public holidays from the settings are taken into account.</translation>
    </message>
</context>
<context>
    <name>ScheduleView</name>
    <message>
        <source>График отпусков по дням</source>
        <translation>Leave schedule by day</translation>
    </message>
</context>
<context>
    <name>ScheduleWindow</name>
    <message>
        <source>Ломарис — график отпусков</source>
        <translation>Lomaris — Leave Schedule</translation>
    </message>
    <message>
        <source>%1 — Ломарис — график отпусков</source>
        <translation>%1 — Lomaris — Leave Schedule</translation>
    </message>
    <message>
        <source>&amp;Открыть таблицу...</source>
        <translation>&amp;Open Table...</translation>
    </message>
    <message>
        <source>Сохранить &amp;XLSX...</source>
        <translation>Save &amp;XLSX...</translation>
    </message>
    <message>
        <source>Сохранить &amp;PDF...</source>
        <translation>Save &amp;PDF...</translation>
    </message>
    <message>
        <source>&amp;Закрыть</source>
        <translation>&amp;Close</translation>
    </message>
    <message>
        <source>За&amp;мечания:</source>
        <translation>&amp;Issues:</translation>
    </message>
    <message>
        <source>День под курсором</source>
        <translation>Day under the cursor</translation>
    </message>
    <message>
        <source>Обозначения</source>
        <translation>Legend</translation>
    </message>
    <message>
        <source>Откройте таблицу графика отпусков: строка на каждую часть отпуска.</source>
        <translation>Open a leave schedule table: one row for each part of a leave.</translation>
    </message>
    <message>
        <source>%1 год: подразделений %2, сотрудников %3, частей отпуска %4, замечаний %5.</source>
        <translation>Year %1: departments %2, employees %3, leave parts %4, issues %5.</translation>
    </message>
    <message>
        <source>Замечаний нет.</source>
        <translation>No issues.</translation>
    </message>
    <message>
        <source>Открыть таблицу графика отпусков</source>
        <translation>Open Leave Schedule Table</translation>
    </message>
    <message>
        <source>Таблицы CSV (*.csv *.txt);;Все файлы (*)</source>
        <translation>CSV tables (*.csv *.txt);;All files (*)</translation>
    </message>
    <message>
        <source>Сохранить график отпусков (XLSX)</source>
        <translation>Save Leave Schedule (XLSX)</translation>
    </message>
    <message>
        <source>Книга Excel (*.xlsx)</source>
        <translation>Excel workbook (*.xlsx)</translation>
    </message>
    <message>
        <source>Сохранить график отпусков для печати (PDF)</source>
        <translation>Save Leave Schedule for Printing (PDF)</translation>
    </message>
    <message>
        <source>Документ PDF (*.pdf)</source>
        <translation>PDF document (*.pdf)</translation>
    </message>
    <message>
        <source>график-отпусков-%1</source>
        <translation>leave-schedule-%1</translation>
    </message>
    <message>
        <source>Не удалось прочитать таблицу %1:
%2</source>
        <translation>Could not read the table %1:
%2</translation>
    </message>
    <message>
        <source>Строк таблицы, которые не удалось прочитать: %1. Остальные строки запланированы; что не так в каждой, сказано в списке замечаний.</source>
        <translation>Table rows that could not be read: %1. The other rows are planned; the list of issues says what is wrong with each.</translation>
    </message>
    <message>
        <source>График отпусков не составлен.</source>
        <translation>The leave schedule was not drawn up.</translation>
    </message>
</context>
<context>
    <name>SettingsMessages</name>
    <message>
        <source>Файл «%1» не записан: %2.</source>
        <translation>The file &quot;%1&quot; was not written: %2.</translation>
    </message>
    <message>
        <source>Файл «%1» не удалён: %2.</source>
        <translation>The file &quot;%1&quot; was not removed: %2.</translation>
    </message>
    <message>
        <source>Настройки остались прежними.</source>
        <translation>The settings are unchanged.</translation>
    </message>
    <message>
        <source>Прежнее содержимое не удалось вернуть файлам %1: настройки сохранены не полностью.</source>
        <translation>The previous contents could not be restored to the files %1: the settings are saved only in part.</translation>
    </message>
    <message>
        <source>Не удалось прочитать настройки! Пожалуйста, переустановите программу.</source>
        <translation>Could not read the settings! Please reinstall the program.</translation>
    </message>
    <message>
        <source>Не удалось сохранить настройки!</source>
        <translation>Could not save the settings!</translation>
    </message>
</context>
<context>
    <name>StringTable</name>
    <message>
        <source>О программе(&amp;A)...</source>
        <translation>&amp;About...</translation>
    </message>
</context>
<context>
    <name>lomaris-plan</name>
    <message>
        <source>Не спланировано строк: %1 из %2; строк таблицы, потерянных в незакрытой кавычке: %3.</source>
        <translation>Rows not planned: %1 of %2; rows of the table lost in an unclosed quote: %3.</translation>
    </message>
    <message>
        <source>Не спланировано строк: %1 из %2.</source>
        <translation>Rows not planned: %1 of %2.</translation>
    </message>
    <message>
        <source>Строка 1: столбец «%1» назван в заголовке дважды.</source>
        <translation>Row 1: the header names the column &quot;%1&quot; twice.</translation>
    </message>
    <message>
        <source>Таблица пуста: нужна строка заголовка со столбцами %1 и %2.</source>
        <translation>The table is empty: it needs a header row with the columns %1 and %2.</translation>
    </message>
    <message>
        <source>Строка %1: отпуск кончается после 31.12.9999, за пределами календаря.</source>
        <translation>Row %1: the leave ends after 31.12.9999, beyond the calendar.</translation>
    </message>
    <message>
        <source>ФИО</source>
        <translation>Full name</translation>
    </message>
    <message>
        <source>Табельный номер</source>
        <translation>Personnel number</translation>
    </message>
    <message>
        <source>Дата приёма</source>
        <translation>Hire date</translation>
    </message>
    <message>
        <source>Дней в год</source>
        <translation>Days per year</translation>
    </message>
    <message>
        <source>Вид</source>
        <translation>Type</translation>
    </message>
    <message>
        <source>Дата начала</source>
        <translation>Start date</translation>
    </message>
    <message>
        <source>Дата окончания</source>
        <translation>End date</translation>
    </message>
    <message>
        <source>Количество дней</source>
        <translation>Number of days</translation>
    </message>
    <message>
        <source>«%1»</source>
        <translation>&quot;%1&quot;</translation>
    </message>
    <message>
        <source>Строка %1, столбец %2: </source>
        <translation>Row %1, column %2: </translation>
    </message>
    <message>
        <source>Строка 1: столбец %1 назван в заголовке дважды.</source>
        <translation>Row 1: the header names the column %1 twice.</translation>
    </message>
    <message>
        <source>Строка 1: в заголовке нет столбца %1.</source>
        <translation>Row 1: the header has no column %1.</translation>
    </message>
    <message>
        <source>Строка %1: отпуск с %2 начинается раньше, чем через шесть месяцев работы: первый отпуск — с %3.</source>
        <translation>Row %1: the leave from %2 starts before six months of work: the first leave is due from %3.</translation>
    </message>
    <message>
        <source>%1 — не дата вида ГГГГ-ММ-ДД или ДД.ММ.ГГГГ.</source>
        <translation>%1 is not a date in the form YYYY-MM-DD or DD.MM.YYYY.</translation>
    </message>
    <message>
        <source>%1 — не целое число.</source>
        <translation>%1 is not a whole number.</translation>
    </message>
    <message>
        <source>%1 — число вне пределов от %2 до %3.</source>
        <translation>%1 is outside the range from %2 to %3.</translation>
    </message>
    <message>
        <source>пусто.</source>
        <translation>empty.</translation>
    </message>
    <message>
        <source>%1 — не вид события: отпуск (leave), без сохранения (unpaid), по уходу за ребёнком (child_care) или прогул (absence).</source>
        <translation>%1 is not an event type: leave, unpaid (leave without pay), child_care (childcare leave) or absence (unauthorised absence).</translation>
    </message>
    <message>
        <source>%1 — раньше даты начала.</source>
        <translation>%1 is before the start date.</translation>
    </message>
    <message>
        <source>%1, а в строке %2 у того же сотрудника — %3.</source>
        <translation>%1, but row %2 gives %3 for the same employee.</translation>
    </message>
    <message>
        <source>пусто, и ни в одной строке этого сотрудника даты приёма нет.</source>
        <translation>empty, and none of this employee&apos;s rows gives a hire date.</translation>
    </message>
    <message>
        <source>%1 — раньше даты приёма %2.</source>
        <translation>%1 is before the hire date %2.</translation>
    </message>
    <message>
        <source>Строк с ошибками: %1; не посчитано сотрудников: %2 из %3.</source>
        <translation>Rows with errors: %1; employees not counted: %2 of %3.</translation>
    </message>
</context>
<context>
    <name>lomaris-schedule</name>
    <message>
        <source>таблица указана дважды: «%1»</source>
        <translation>the table is given twice: &quot;%1&quot;</translation>
    </message>
    <message>
        <source>неизвестный параметр «%1»</source>
        <translation>unknown option &quot;%1&quot;</translation>
    </message>
    <message>
        <source>после %1 нужно значение</source>
        <translation>%1 needs a value</translation>
    </message>
    <message>
        <source>--year: «%1» — не год от %2 до %3</source>
        <translation>--year: &quot;%1&quot; is not a year from %2 to %3</translation>
    </message>
    <message>
        <source>--max-away: «%1» — не число от 0 до %2</source>
        <translation>--max-away: &quot;%1&quot; is not a number from 0 to %2</translation>
    </message>
    <message>
        <source>не указана таблица, по которой составить график</source>
        <translation>no table is given to draw up the schedule from</translation>
    </message>
    <message>
        <source>файл «%1» — это сама таблица; укажите другой</source>
        <translation>the file &quot;%1&quot; is the table itself; give another one</translation>
    </message>
    <message>
        <source>--xlsx и --pdf указывают на один файл</source>
        <translation>--xlsx and --pdf name the same file</translation>
    </message>
    <message>
        <source>Не удалось прочитать файл настроек «%1»: его нет или его нельзя открыть. Укажите папку, где программа хранит настройки (--dir).</source>
        <translation>Could not read the settings file &quot;%1&quot;: it does not exist or cannot be opened. Give the folder where the program keeps its settings (--dir).</translation>
    </message>
    <message>
        <source>Файл настроек «%1» повреждён или записан не этой программой: %2</source>
        <translation>The settings file &quot;%1&quot; is damaged or was not written by this program: %2</translation>
    </message>
    <message>
        <source>Не удалось записать файл «%1»: %2. Файл не изменён.</source>
        <translation>Could not write the file &quot;%1&quot;: %2. The file is unchanged.</translation>
    </message>
    <message>
        <source>эта сборка программы не записывает PDF</source>
        <translation>this build of the program does not write PDF</translation>
    </message>
    <message>
        <source>предупреждение: </source>
        <translation>warning: </translation>
    </message>
    <message>
        <source>%1: %2</source>
        <translation>%1: %2</translation>
    </message>
    <message>
        <source>График отпусков на %1 год: сотрудников — %2, частей отпуска — %3, замечаний — %4.</source>
        <translation>Leave schedule for %1: employees %2, leave parts %3, issues %4.</translation>
    </message>
    <message>
        <source>Записан файл «%1».</source>
        <translation>File written: &quot;%1&quot;.</translation>
    </message>
    <message>
        <source>не удалось вывести замечания</source>
        <translation>could not print the issues</translation>
    </message>
    <message>
        <source>ГРАФИК.xlsx</source>
        <translation>SCHEDULE.xlsx</translation>
    </message>
    <message>
        <source>книга для электронных таблиц: форма Т-7, проверка, отпуска по дням</source>
        <translation>a workbook for spreadsheets: form T-7, the check, leave by day</translation>
    </message>
    <message>
        <source>ГРАФИК.pdf</source>
        <translation>SCHEDULE.pdf</translation>
    </message>
    <message>
        <source>форма Т-7 и отпуска по дням для печати</source>
        <translation>form T-7 and leave by day, for printing</translation>
    </message>
    <message>
        <source>ПАПКА</source>
        <translation>FOLDER</translation>
    </message>
    <message>
        <source>папка с calc.cfg, чьи календарь и счёт дней используются (по умолчанию текущая)</source>
        <translation>the folder with calc.cfg whose calendar and day counting are used (by default the current folder)</translation>
    </message>
    <message>
        <source>ГГГГ</source>
        <translation>YYYY</translation>
    </message>
    <message>
        <source>год графика (по умолчанию год, в котором начинается больше всего частей)</source>
        <translation>the year of the schedule (by default the year in which most parts start)</translation>
    </message>
    <message>
        <source>сколько сотрудников подразделения могут быть в отпуске в один рабочий день; без него для каждого подразделения называются самые загруженные дни</source>
        <translation>how many employees of a department may be on leave on the same working day; without it the busiest days of each department are named</translation>
    </message>
    <message>
        <source>Использование:
  lomaris-schedule ТАБЛИЦА.csv --xlsx ГРАФИК.xlsx [--pdf ГРАФИК.pdf] [--dir ПАПКА]
                   [--year ГГГГ] [--max-away N]
  lomaris-schedule [ТАБЛИЦА.csv] [--dir ПАПКА] [--year ГГГГ] [--max-away N]

  Составляет график отпусков подразделений на год по таблице частей отпусков (CSV, запятые
  или точки с запятой, UTF-8 или Windows-1251) со столбцами department, position, person,
  personnel_number, first_day, days и, если нужно, entitled_days (или «Структурное
  подразделение», «Должность», «ФИО», «Табельный номер», «Дата начала», «Количество дней»,
  «Положено дней») и проверяет его. С --xlsx или --pdf записывает файлы и выводит
  замечания; без них открывает окно.
</source>
        <translation>Usage:
  lomaris-schedule TABLE.csv --xlsx SCHEDULE.xlsx [--pdf SCHEDULE.pdf] [--dir FOLDER]
                   [--year YYYY] [--max-away N]
  lomaris-schedule [TABLE.csv] [--dir FOLDER] [--year YYYY] [--max-away N]

  Draws up the departments&apos; leave schedule for a year from a table of leave parts (CSV,
  commas or semicolons, UTF-8 or Windows-1251) with the columns department, position, person,
  personnel_number, first_day, days and, if needed, entitled_days (or the Russian headings
  &quot;Структурное подразделение&quot;, &quot;Должность&quot;, &quot;ФИО&quot;, &quot;Табельный номер&quot;, &quot;Дата начала&quot;,
  &quot;Количество дней&quot;, &quot;Положено дней&quot;) and checks it. With --xlsx or --pdf it writes the
  files and prints the issues; without them it opens a window.
</translation>
    </message>
    <message>
        <source>  Код выхода: 0 — файлы записаны, замечаний нет; 1 — файлы записаны, есть замечания;
  2 — файл не записан или таблицу, настройки, аргументы прочитать нельзя.
</source>
        <translation>  Exit code: 0 — files written, no issues; 1 — files written, with issues;
  2 — a file was not written, or the table, the settings or the arguments cannot be read.
</translation>
    </message>
    <message>
        <source>параметр %1 указан дважды</source>
        <translation>option %1 given twice</translation>
    </message>
</context>
<context>
    <name>platform::DateTimePicker</name>
    <message>
        <source>Такой даты нет</source>
        <translation>There is no such date</translation>
    </message>
</context>
<context>
    <name>platform::MonthCalendar</name>
    <message>
        <source>Предыдущий месяц</source>
        <translation>Previous month</translation>
    </message>
    <message>
        <source>Следующий месяц</source>
        <translation>Next month</translation>
    </message>
    <message>
        <source>Год</source>
        <translation>Year</translation>
    </message>
    <message>
        <source>Сегодня: %1</source>
        <translation>Today: %1</translation>
    </message>
</context>
</TS>
