;; Festival set-up for every voice of the game (loaded by style.voice through text2wave):
;; the CMU Arctic "slt" HTS voice, a natural US English female voice.
(voice_cmu_us_slt_arctic_hts)

;; A text that is one capital letter is that letter's name: "A" is "ay", not the article
;; "uh" Festival's part-of-speech guess would pick. Each letter gets a word of its own whose
;; only pronunciation is the lexicon's letter-name entry.
(mapcar
 (lambda (l)
   (lex.add.entry (list (string-append "letter_" l) 'n
                        (car (cdr (cdr (lex.lookup l 'n)))))))
 '("a" "b" "c" "d" "e" "f" "g" "h" "i" "j" "k" "l" "m" "n" "o" "p" "q" "r" "s" "t" "u"
   "v" "w" "x" "y" "z"))

(set! tiara_voice_token_to_words token_to_words)
(define (tiara_letter_token_to_words token name)
  (if (and (string-matches name "[A-Z]") (not (item.prev token)) (not (item.next token)))
      (list (string-append "letter_" (downcase name)))
      (tiara_voice_token_to_words token name)))
(set! token_to_words tiara_letter_token_to_words)

;; (tiara_voice_rate R): the HTS engine's speaking rate; below 1 speaks more slowly.
(define (tiara_voice_rate r)
  (set! hts_engine_params (append hts_engine_params (list (list "-r" r)))))
