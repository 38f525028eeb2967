// One completion keystroke over a tag whose census holds 100,000 values (a third of
// them of two components) across a library of 100,000 movies: the completions of
// the value being typed into a cell of a table, as the controller answers them for
// each keystroke of "stor"; the first keystroke after the census
// changed (a refresh, a value stored), when the tag's components are gathered and
// sorted again; the letters kept as typed ("Auto-Auto-Complete"); the whole
// keystroke to the painted completion list; and, as the reference, the plain scan
// that splits, filters and sorts every value at every keystroke.

#include "ZRBenchLibrary.h"
#include "ZRBenchMainWindow.h"
#include "ZRBenchSupport.h"
#include "app/ZRMainController.h"
#include "foundation/ZRSortStrings.h"
#include "platform/gui/ZRCompletionPopup.h"
#include "platform/values/ZRUserDefaults.h"

#include <QAbstractItemView>
#include <QHash>
#include <QLineEdit>
#include <QStandardItemModel>
#include <QTableView>

#include <algorithm>
#include <cstdio>

namespace {
constexpr int kMovies = 100000;
const QStringList kPrefixes { "s", "st", "sto", "stor" };

// A word of syllables spelled from the number's digits in base 20: distinct for
// distinct numbers, with prefixes shared as in real words.
QString word(int number)
{
    static const char* const syllables[] = { "sto", "ra", "ke", "wa", "li", "mon", "ter", "ba", "si", "qu", "do", "fe",
        "gar", "hu", "jo", "ne", "pi", "vel", "zu", "cha" };
    QString text;
    do {
        text += QLatin1String(syllables[number % 20]);
        number /= 20;
    } while (number > 0);
    text[0] = text[0].toUpper();
    return text;
}

struct Fixture {
    ZRMainController* controller = nullptr;
    QTableView* rules = nullptr;
    QLineEdit* editor = nullptr;
};

Fixture& fixture()
{
    static Fixture made = [] {
        Fixture f;
        f.controller = ZRMainController::defaultController();
        f.controller->setLibrary(ZRBenchMakeLibrary(kMovies, 0));
        f.controller->updateLibraryAndInvalidateDependencies(true, false, false);
        const ZRArray movies = f.controller->nonProxyUnfilteredMovieRepresentations();
        for (qsizetype i = 0; i < movies.count(); ++i) {
            const int n = int(i);
            const QString value = n % 3 == 0 ? word(n + 1) + QStringLiteral("; ") + word(n * 7 + 400000) : word(n + 1);
            movies.objectAtIndex(i).objectAs<ZRMovieRepresentationPrototype>()->setValueForTag(
                value, QStringLiteral("Keywords"));
        }
        f.controller->updateLibraryAndInvalidateDependencies(true, false, false);
        // The smart playlist editor's rule table, its value cell (column 5) being edited.
        f.rules = new QTableView;
        f.rules->setModel(new QStandardItemModel(1, 6, f.rules));
        f.rules->resize(700, 300);
        f.rules->show();
        f.controller->setOutlet(QStringLiteral("smartPlaylistTagList"), f.rules);
        f.controller->setCurrentlyEditedSmartPlaylistTags(
            ZRArray { ZRDictionary { { "Tag", "Keywords" }, { "Value", "" } } });
        const QModelIndex cell = f.rules->model()->index(0, 5);
        f.rules->setCurrentIndex(cell);
        f.rules->edit(cell);
        f.editor = f.rules->viewport()->findChild<QLineEdit*>();
        ZRCompletionPopup::of(f.editor)->setProvider([controller = f.controller, rules = f.rules](
                                                         const QString& partialWord, int* selectedIndex) {
            return controller->controlTextViewCompletionsForPartialWordRangeIndexOfSelectedItem(
                rules, partialWord, selectedIndex);
        });
        QCoreApplication::processEvents();
        return f;
    }();
    return made;
}

qsizetype censusValues()
{
    return fixture().controller->allTagTypes().dictionaryForKey("keywords").dictionaryForKey("Values").count();
}

QStringList keystroke(const QString& prefix)
{
    int selected = 0;
    return fixture().controller->controlCompletionsForPrefixIndexOfSelectedItem(fixture().rules, prefix, &selected);
}

// Typing "stor": the keystroke of the prefix given, after the ones before it (a
// first letter after another word was typed).
void BM_Keystroke(benchmark::State& state)
{
    const int typed = int(state.range(0));
    const QString prefix = kPrefixes.at(typed);
    keystroke(prefix);
    qsizetype offered = 0;
    for (auto _ : state) {
        state.PauseTiming();
        keystroke(QStringLiteral("q"));
        for (int i = 0; i < typed; ++i)
            keystroke(kPrefixes.at(i));
        state.ResumeTiming();
        offered = keystroke(prefix).size();
    }
    state.SetLabel(prefix.toStdString());
    state.counters["offered"] = double(offered);
    state.counters["census values"] = double(censusValues());
}

// A value stored in the census before each keystroke: the tag's components are
// gathered and sorted again, as at the first keystroke after a refresh.
void BM_FirstKeystrokeAfterACensusChange(benchmark::State& state)
{
    ZRDictionary values = fixture().controller->allTagTypes().dictionaryForKey("keywords").dictionaryForKey("Values");
    int added = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const QString value = QStringLiteral("Stored %1").arg(added++);
        values.setObject(value, value.toLower());
        state.ResumeTiming();
        benchmark::DoNotOptimize(keystroke(QStringLiteral("s")));
    }
    for (int i = 0; i < added; ++i)
        values.removeObjectForKey(QStringLiteral("stored %1").arg(i));
}

void BM_KeystrokeKeepingTheTypedLetters(benchmark::State& state)
{
    ZRUserDefaults::standardUserDefaults().setBool(true, QStringLiteral("Auto-Auto-Complete"));
    for (auto _ : state) {
        state.PauseTiming();
        keystroke(QStringLiteral("s"));
        state.ResumeTiming();
        benchmark::DoNotOptimize(keystroke(QStringLiteral("sT")));
    }
    ZRUserDefaults::standardUserDefaults().setBool(false, QStringLiteral("Auto-Auto-Complete"));
}

// The text of the cell set to the prefix, the completions asked for and the list
// shown and painted.
void BM_KeystrokeToThePaintedList(benchmark::State& state)
{
    const QString prefix = kPrefixes.at(int(state.range(0)));
    ZRCompletionPopup* popup = ZRCompletionPopup::of(fixture().editor);
    for (auto _ : state) {
        state.PauseTiming();
        keystroke(QStringLiteral("q"));
        for (int i = 0; i < int(state.range(0)); ++i)
            keystroke(kPrefixes.at(i));
        state.ResumeTiming();
        fixture().editor->setText(prefix);
        popup->complete();
        benchmark::DoNotOptimize(popup->popup()->grab());
    }
    state.SetLabel(prefix.toStdString());
    popup->popup()->hide();
}

// Every value split, trimmed, filtered and collected at every keystroke, then
// sorted by comparisons.
void BM_PlainScanReference(benchmark::State& state)
{
    const QString prefix = kPrefixes.at(int(state.range(0)));
    const ZRDictionary values = fixture().controller->allTagTypes().dictionaryForKey("keywords").dictionaryForKey("Values");
    for (auto _ : state) {
        QHash<QString, QString> collected;
        for (const auto& [key, value] : values.entries()) {
            for (const QString& part : value.toString().split(QLatin1Char(';'))) {
                const QString component = part.trimmed();
                if (!component.isEmpty() && component.toLower().startsWith(prefix))
                    collected.insert(component.toLower(), component);
            }
        }
        QStringList result = collected.values();
        std::sort(result.begin(), result.end(), [](const QString& a, const QString& b) { return ZRSortStrings(a, b) < 0; });
        benchmark::DoNotOptimize(result);
    }
    state.SetLabel(prefix.toStdString());
}
} // namespace

BENCHMARK(BM_Keystroke)->DenseRange(0, 3)->Iterations(40)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FirstKeystrokeAfterACensusChange)->Iterations(5)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_KeystrokeKeepingTheTypedLetters)->Iterations(40)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_KeystrokeToThePaintedList)->DenseRange(0, 3)->Iterations(20)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlainScanReference)->DenseRange(0, 3)->Iterations(10)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    return ZRBenchMain(argc, argv, [] {
        ZRBenchMainController(false,
            [] { ZRUserDefaults::standardUserDefaults().setInteger(1, QStringLiteral("Missing Movies Mode")); });
        fixture();
    });
}
