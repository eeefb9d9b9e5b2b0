#pragma once

#include "MealMasterParser.h"

#include <QByteArray>
#include <QString>

#include <atomic>
#include <condition_variable>
#include <deque>
#include <exception>
#include <mutex>
#include <thread>
#include <vector>

namespace cookbook {

// Reads and parses a Meal-Master file on a thread of its own, so that the import's writer (on the
// calling thread) need not wait for the file: the recipes come in batches through a short queue.
//
// Threading: the reading thread owns the file and the parser and touches nothing else (no engine, no
// widget, no object of the calling thread); all it shares with the caller is the queue below, under
// one mutex. The queue holds at most a few batches of bounded size, so the reader waits when it is
// ahead and memory stays small. The reader always ends with a batch marked last (or with finished_
// set, should even that fail), so the taker never waits for ever. The destructor asks the reader to
// stop, wakes it and joins it: on completion, on an early stop and when an exception leaves the
// caller alike.
class RecipeProducer
{
public:
    // A recipe's texts as UTF-8, made on the reading thread so that the writer binds them as they are.
    struct EncodedRecipe
    {
        struct Ingredient
        {
            QByteArray quantity, measure, text;
        };
        QByteArray title, categories, yield, directions;
        std::vector<Ingredient> ingredients;
    };

    struct Batch
    {
        std::vector<ParsedRecipe> recipes;
        std::vector<EncodedRecipe> encoded; // one for each of recipes
        std::vector<qint64> linesAfter;     // the lines read once each recipe was read
        qint64 lineCount = -1;              // in the first batch: the file's lines (first pass)
        bool startFailed = false;           // the file could not be opened or read before any recipe
        bool last = false;                  // no batch follows
        qint64 linesRead = 0;               // in the last batch: the lines read in all
        QString error;                      // in the last batch: why reading stopped short
        qint64 errorLine = 0;               //   and where
        std::exception_ptr exception;       // anything else that went wrong on the reading thread
    };

    // Batches close at this many recipes or at about this many bytes, whichever comes first.
    static constexpr std::size_t BatchRecipes = 256;
    static constexpr qsizetype BatchBytes = 2 * 1024 * 1024;
    static constexpr std::size_t QueuedBatches = 3;

    explicit RecipeProducer(const QString& path);
    ~RecipeProducer();
    RecipeProducer(const RecipeProducer&) = delete;
    RecipeProducer& operator=(const RecipeProducer&) = delete;

    // The next batch, waiting for it; not to be called again after a batch marked last.
    Batch take();
    // Gives a taken batch back once it is written: its strings were made on the reading thread and are
    // freed there, which spares the writer the allocator's cross-thread frees.
    void giveBack(Batch&& batch);

private:
    void read();
    bool put(Batch&& batch); // false when asked to stop
    void finish();
    void freeSpent();

    const QString path_;
    std::mutex mutex_;
    std::condition_variable changed_;
    std::deque<Batch> queue_;
    std::vector<Batch> spent_; // given back, to be freed by the reader
    std::atomic<bool> stop_ = false;
    bool finished_ = false;
    std::thread thread_; // last: starts once the rest is in place
};

} // namespace cookbook
