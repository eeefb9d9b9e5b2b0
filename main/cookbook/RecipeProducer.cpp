/*
 * Reads and parses a Meal-Master file on a worker thread that the constructor starts, and hands
 * the calling thread batches of parsed recipes with their UTF-8 copies. The queue between them
 * holds at most QueuedBatches batches. read() fills a batch, then put() blocks while the queue is
 * full; take() waits on the same condition variable for a batch or for finished_. The first batch
 * carries only the line count and the final one is marked last. Batches handed back through
 * giveBack() wait in spent_ until the worker frees them between batches.
 */
#include "RecipeProducer.h"

#include "MealMasterFile.h"
#include "base/Error.h"

#include <QDir>

namespace cookbook {

namespace {

// What a parsed recipe and its UTF-8 copies hold, about.
qsizetype approximateBytes(const ParsedRecipe& recipe)
{
    // Each UTF-16 unit of a text is counted as three bytes, so a 10-unit title adds 30.
    qsizetype bytes =
        3 * (recipe.title.size() + recipe.categories.size() + recipe.yield.size() + recipe.directions.size());
    for (const ParsedIngredient& ingredient : recipe.ingredients)
        bytes += qsizetype(sizeof(ParsedIngredient) + sizeof(RecipeProducer::EncodedRecipe::Ingredient)) +
                 3 * (ingredient.quantity.size() + ingredient.measure.size() + ingredient.text.size());
    return bytes;
}

RecipeProducer::EncodedRecipe encoded(const ParsedRecipe& recipe)
{
    RecipeProducer::EncodedRecipe out{recipe.title.toUtf8(),
                                      recipe.categories.toUtf8(),
                                      recipe.yield.toUtf8(),
                                      recipe.directions.toUtf8(),
                                      {}};
    out.ingredients.reserve(recipe.ingredients.size());
    for (const ParsedIngredient& ingredient : recipe.ingredients)
        out.ingredients.push_back(
            {ingredient.quantity.toUtf8(), ingredient.measure.toUtf8(), ingredient.text.toUtf8()});
    return out;
}

} // namespace

// By declaration order, path_ and the other members are built before thread_ starts running
// read().
RecipeProducer::RecipeProducer(const QString& path) : path_(path), thread_([this] { read(); }) {}

RecipeProducer::~RecipeProducer()
{
    {
        std::lock_guard lock(mutex_);
        stop_ = true;
    }
    changed_.notify_all();
    thread_.join();
}

RecipeProducer::Batch RecipeProducer::take()
{
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [&] { return !queue_.empty() || finished_; });
    // A queue that is still empty once finished_ is set means the reader ended without queueing a
    // last batch. A last batch carrying an error is made here so that the caller's loop still
    // ends.
    if (queue_.empty()) {
        Batch lost;
        lost.last = true;
        lost.error = QStringLiteral("The recipe file %1 could not be read to its end.")
                         .arg(QDir::toNativeSeparators(path_));
        return lost;
    }
    Batch batch = std::move(queue_.front());
    queue_.pop_front();
    lock.unlock();
    changed_.notify_all();
    return batch;
}

void RecipeProducer::giveBack(Batch&& batch)
{
    std::lock_guard lock(mutex_);
    spent_.push_back(std::move(batch));
}

void RecipeProducer::freeSpent()
{
    std::vector<Batch> spent;
    {
        std::lock_guard lock(mutex_);
        spent.swap(spent_);
    }
}

bool RecipeProducer::put(Batch&& batch)
{
    {
        std::unique_lock lock(mutex_);
        // Blocks while QueuedBatches batches are waiting. A stop ends the wait, drops the batch
        // and returns false.
        changed_.wait(lock, [&] { return queue_.size() < QueuedBatches || stop_; });
        if (stop_)
            return false;
        queue_.push_back(std::move(batch));
    }
    changed_.notify_all();
    return true;
}

void RecipeProducer::finish()
{
    {
        std::lock_guard lock(mutex_);
        finished_ = true;
    }
    changed_.notify_all();
}

void RecipeProducer::read()
{
    try {
        MealMasterFile file(path_);
        Batch batch;
        try {
            batch.lineCount = file.countLines();
            file.open();
        } catch (const dw::Error& e) {
            batch.startFailed = true;
            batch.last = true;
            batch.error = e.message();
            put(std::move(batch));
            finish();
            return;
        }
        // The first batch tells the line count at once, before any recipe is parsed.
        if (!put(std::move(batch))) {
            finish();
            return;
        }
        batch = Batch();
        MealMasterParser parser(file);
        qsizetype bytes = 0;
        while (!stop_) {
            ParsedRecipe recipe;
            bool found = false;
            try {
                found = parser.next(recipe);
            } catch (const dw::Error& e) {
                batch.error = e.message();
                // The error is placed on the line after the last line the parser finished. With
                // found false, the loop then ends as it does at the end of the file.
                batch.errorLine = parser.linesRead() + 1;
                found = false;
            }
            if (found) {
                const bool tooLarge = recipe.tooLarge;
                bytes += approximateBytes(recipe);
                batch.encoded.push_back(encoded(recipe));
                batch.recipes.push_back(std::move(recipe));
                batch.linesAfter.push_back(parser.linesRead());
                if (!tooLarge) {
                    // With BatchRecipes at 256 and BatchBytes at 2,097,152, a batch closes at its
                    // 256th recipe or once the estimate reaches 2 MiB, whichever comes first.
                    if (batch.recipes.size() < BatchRecipes && bytes < BatchBytes)
                        continue;
                    if (!put(std::move(batch)))
                        break;
                    batch = Batch();
                    bytes = 0;
                    // The reader frees the batches given back between its own batches, so spent_
                    // does not grow through a whole import.
                    freeSpent();
                    continue;
                }
                // The import stops at a recipe too large to take: nothing after it is read.
            }
            // Reached at the end of the file, after a parse error or after a recipe that is too
            // large. The batch as it stands, even if empty, goes out marked last with the total
            // number of lines read.
            batch.last = true;
            batch.linesRead = parser.linesRead();
            put(std::move(batch));
            break;
        }
    } catch (...) {
        Batch failed;
        failed.last = true;
        failed.exception = std::current_exception();
        try {
            put(std::move(failed));
        } catch (...) {
            // finish() below still wakes the taker.
        }
    }
    // Every path that did not already call finish() and return ends here, so a waiting take() is
    // always woken.
    finish();
}

} // namespace cookbook
